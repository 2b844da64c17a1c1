// Text data the game reads as it stands: copied from data/ into dat/ unchanged.
#include "base/atomic_file.h"
#include "datagen/generators.h"

#include <fstream>
#include <sstream>

namespace datagen {

namespace {

// Source (below data/) and name in dat/ of each file.
struct PlainFile {
    const char* source;
    const char* target;
};
constexpr PlainFile kPlainFiles[] = {
    {"cast/makeup_defaults.txt", "makeup_defaults.txt"}, // each character's default makeup records
};

} // namespace

bool copyPlainFiles(Context& c)
{
    bool ok = true;
    for (const PlainFile& f : kPlainFiles) {
        std::ifstream in(c.source / f.source, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        ok = in && base::writeFileAtomically(c.out / f.target, bytes.str()) && ok;
    }
    return ok;
}

} // namespace datagen
