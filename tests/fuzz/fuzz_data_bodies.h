// The fuzz bodies of the game's own data readers (settings, string table, material
// files, texture store, packed layers and grids, layer scripts, makeup records,
// templates, garment programs, layouts): each takes arbitrary bytes through one reader
// and checks what the reader promises of what it accepts. Shared by the libFuzzer
// targets and the driver that runs them in the ordinary test run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

enum class DataReader {
    Settings,
    Strings,
    MaterialList,
    MaterialTable,
    TextureStore,
    PackedLayer,
    GridText,
    GridPacked,
    LayerScript,
    MakeupRecord,
    Template,
    Decoration,
    Shape,
    Pattern,
    Layout,
    Count
};

const char* dataReaderName(DataReader r); // also the corpus folder's name
// Files of the generated data folder that seed the reader besides its corpus (relative
// paths; the binary kinds take their seeds from there).
std::vector<std::string> dataSeedFiles(DataReader r);
// Runs one input; aborts (so the fuzzer reports it) when the reader breaks a promise.
void runDataReader(DataReader r, const std::uint8_t* data, std::size_t size);

} // namespace fuzz
