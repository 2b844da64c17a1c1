// The bodies of the reader fuzz targets: each takes arbitrary bytes through one
// user file decoder and, when the bytes are accepted, checks that writing the
// record again and reading that gives the same record. Shared by the libFuzzer
// targets and the driver that runs them over the corpus in the ordinary test
// run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

enum class Reader { Garment, Accessory, Makeup, AnimationEdit, AnimationPlay, Bitmap, Count };

const char* readerName(Reader r); // also the corpus folder's name
// Runs one input; aborts (so the fuzzer reports it) when a round trip
// disagrees.
void runReader(Reader r, const std::uint8_t* data, std::size_t size);

} // namespace fuzz
