// The program record the screen benchmarks run on: a headless host of the game's size,
// the back buffer's surfaces, the generated data folder and its string table, running.
// Each benchmark adds what its screen needs (fonts, folders, screens, stored garments).
#pragma once

#include "base/string_table.h"
#include "platform/headless_host.h"
#include "program/program.h"
#include "raster/surfaces.h"

#include <memory>

namespace benchsetup {

struct HeadlessProgram {
    std::unique_ptr<Program> program = std::make_unique<Program>();
    platform::HeadlessHost host;
    Program& p = *program;

    HeadlessProgram()
    {
        p.host = &host;
        host.open("", {1024, 768});
        p.shell.running = true;
        p.folders.data = QX_DATA_DIR;
        raster::createSurfaces(p.surfaces);
        base::loadStringTable(p.strings, p.folders.data / "strings.txt");
    }
};

} // namespace benchsetup
