// Merges the string sources data/strings/*.txt into dat/strings.txt, refusing a
// number that appears twice or a line that is not "number<TAB>text"; the accessory
// preview pieces (201..270) come from the sprites drawn for the accessory strip.
#include "base/atomic_file.h"
#include "datagen/accessory_strip.h"
#include "datagen/generators.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace datagen {

// Gathers every .txt file of the strings folder into one map from number to text, adds the
// accessory pieces from 201 upwards and writes the map out in rising number order. The files go in
// first, so a number that a file already holds keeps the file's text. A bad line, a duplicate or
// failed sprites are reported and turn the result false, but the run goes on so that one pass
// shows them all.
bool writeStringTable(Context& c)
{
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(c.source / "strings"))
        if (e.path().extension() == ".txt")
            files.push_back(e.path());
    // Directory order is unspecified; sorting fixes which of two duplicates counts as the first.
    std::sort(files.begin(), files.end());
    std::map<int, std::string> texts;
    bool ok = true;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == '#')
                continue;
            std::size_t tab = line.find('\t');
            // One to six digits give at most 999999, so std::stoi below can neither throw nor
            // overflow.
            bool digits = tab != std::string::npos && tab > 0 && tab < 7 &&
                          std::all_of(line.begin(), line.begin() + long(tab), [](char ch) {
                              return ch >= '0' && ch <= '9';
                          });
            if (!digits) {
                std::fprintf(stderr, "%s:%d: not \"number<TAB>text\"\n", file.c_str(), lineNo);
                ok = false;
                continue;
            }
            int n = std::stoi(line.substr(0, tab));
            // emplace leaves an existing entry alone, so the later text is dropped.
            if (!texts.emplace(n, line.substr(tab + 1)).second) {
                std::fprintf(stderr, "%s:%d: string %d is defined twice\n", file.c_str(), lineNo, n);
                ok = false;
            }
        }
    }
    // The accessory preview pieces are measured from the sprites themselves.
    const AccessorySprites& sprites = accessorySprites(c.source);
    if (!sprites.ok) {
        std::fprintf(stderr, "accessory sprites: %s\n", sprites.error.c_str());
        ok = false;
    }
    for (std::size_t i = 0; i < sprites.pieces.size(); ++i)
        if (!texts.emplace(201 + int(i), sprites.pieces[i]).second) {
            std::fprintf(stderr, "string %d is drawn by the accessory sprites and defined in a file\n", 201 + int(i));
            ok = false;
        }
    std::ostringstream out;
    for (const auto& [n, t] : texts)
        out << n << '\t' << t << '\n';
    // The write stands before ok, so the table is written even after errors.
    return base::writeFileAtomically(c.out / "strings.txt", out.str()) && ok;
}

} // namespace datagen
