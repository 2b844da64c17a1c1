// Shared set-up of every test that needs the program-wide record: a fresh Program with
// the headless host (or a test's own), the generated or a temporary data folder, a
// temporary user folder, the string table, the surfaces, the parts picture and fonts,
// each as the test's options ask. What the set-up made goes with the fixture.
#pragma once

#include "program/program.h"
#include "base/string_table.h"
#include "platform/headless_host.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "temp_folder.h"
#include "ui/theme.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace programtest {

enum class Data : std::uint8_t {
    None,      // no data folder
    Generated, // the generated dat/ of this build
    Temporary, // an empty folder of the test's own, for fixture files
};

enum class Surfaces : std::uint8_t {
    None,
    Parts, // only the parts picture, blank
    All,   // every surface, as start-up creates them
};

struct Options {
    Data data = Data::Generated;
    bool strings = true; // the data folder's string table
    bool user = false;   // an empty user folder of the test's own
    Surfaces surfaces = Surfaces::All;
    bool host = true;    // the host, opened at 1024 x 768, as the window owner
    bool running = true; // the frame loop running in menu mode
    int theme = -1;      // the theme mode applied last (0, 2, 3 build the parts picture); -1 none
};

// The part of the set-up that needs no undoing: the generated data folder, strings,
// surfaces, the shell and the theme. Folders and the host are the fixture's.
inline void fillProgram(Program& p, const Options& o)
{
    if (o.data == Data::Generated)
        p.folders.data = QX_DATA_DIR;
    if (o.surfaces == Surfaces::All)
        raster::createSurfaces(p.surfaces);
    else if (o.surfaces == Surfaces::Parts)
        p.surfaces.parts = raster::makeSurface(raster::kPartsWidth, raster::kPartsHeight);
    if (o.running) {
        p.shell.running = true;
        p.shell.mode = app::kModeMenu;
    }
    if (o.strings) {
        ASSERT_TRUE(base::loadStringTable(p.strings, p.folders.data / "strings.txt"));
    }
    if (o.theme >= 0)
        ui::applyTheme(p, o.theme);
}

template <class HostType>
struct HostedProgramTest : ::testing::Test {
    explicit HostedProgramTest(const Options& o = {}) : options(o) {}
    ~HostedProgramTest() override
    {
        if (fontsOpen_)
            raster::destroyFonts(p.fonts);
    }

    Options options;
    std::unique_ptr<Program> program = std::make_unique<Program>();
    Program& p = *program;
    HostType host;
    std::filesystem::path dir;  // the temporary data folder (Data::Temporary)
    std::filesystem::path user; // the temporary user folder (options.user)

    void SetUp() override
    {
        if (options.data == Data::Temporary)
            p.folders.data = dir = dataFolder_.emplace("data").path;
        if (options.user)
            p.folders.user = user = userFolder_.emplace("user").path;
        if (options.host) {
            p.host = &host;
            host.open("", {1024, 768});
        }
        fillProgram(p, options);
    }

    // Creates the interface fonts for this test; false when none are installed.
    bool openFonts()
    {
        fontsOpen_ = fontsOpen_ || raster::createFonts(p.fonts);
        return fontsOpen_;
    }

private:
    std::optional<TempFolder> dataFolder_, userFolder_;
    bool fontsOpen_ = false;
};

struct ProgramTest : HostedProgramTest<platform::HeadlessHost> {
    using HostedProgramTest::HostedProgramTest;
};

} // namespace programtest
