// Compiles the layout sources data/layouts/tmNN.txt into the layout files dat/tmNN.dat.
// A source with errors stops the generator with every message as "file:line: text".
#include "base/atomic_file.h"
#include "datagen/generators.h"
#include "layouts/layout_source.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace datagen {

// Each source is read whole, compiled in memory and written only if it compiled. A failure is
// remembered in ok and the loop goes on, so one run reports the errors of every source it found.
bool writeLayouts(Context& c)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty range instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(c.source / "layouts", ec))
        if (layouts::layoutNumberOfSource(e.path()) != 0)
            files.push_back(e.path());
    // Directory order is unspecified; sorting keeps messages and writes in the same order from run
    // to run.
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        layouts::CompiledLayout layout;
        std::vector<std::string> errors;
        // A failed open skips the compiler and leaves errors empty, hence the separate message
        // below.
        if (!in || !layouts::compileLayoutSource(text.str(), file.string(), layout, errors)) {
            for (const std::string& e : errors)
                std::fprintf(stderr, "%s\n", e.c_str());
            if (!in)
                std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
            ok = false;
            continue;
        }
        char name[16];
        // Pads to two digits, so number 7 gives tm07.dat.
        std::snprintf(name, sizeof name, "tm%02d.dat", layouts::layoutNumberOfSource(file));
        if (!base::writeFileAtomically(c.out / name, layouts::writeLayoutFile(layout))) {
            std::fprintf(stderr, "qx-data: cannot write %s\n", name);
            ok = false;
        }
    }
    return ok;
}

} // namespace datagen
