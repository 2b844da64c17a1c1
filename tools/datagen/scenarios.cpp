// Writes the scenario files dat/taNN.dat from data/scenarios/taNN.txt, as they stand
// but with LF line ends. A file that is not UTF-8, does not start with the label line
// "l0000" or has a label line twice stops the generator.
#include "base/atomic_file.h"
#include "base/data_lines.h"
#include "base/utf8.h"
#include "datagen/generators.h"
#include "story/scenario_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace datagen {

namespace {

// "taNN.txt": the scenario number NN.
bool scenarioNumber(const std::string& name, int& number)
{
    if (name.size() != 8 || name.compare(0, 2, "ta") != 0 || name.compare(4, 4, ".txt") != 0 ||
        !std::isdigit(static_cast<unsigned char>(name[2])) || !std::isdigit(static_cast<unsigned char>(name[3])))
        return false;
    number = (name[2] - '0') * 10 + (name[3] - '0');
    return number >= 1;
}

// Every byte belongs to a well-formed character: decoding drops nothing.
bool validUtf8(std::string_view text) { return base::encodeUtf8(base::decodeUtf8(text)) == text; }

bool writeScenario(Context& c, const std::filesystem::path& source, int number)
{
    std::string text;
    if (!base::readTextFile(source, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
        return false;
    }
    bool ok = true;
    auto fail = [&](int at, const char* what) {
        std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), at, what);
        ok = false;
    };
    std::string out;
    std::set<int> labels;
    for (const base::DataLine& line : base::dataLines(text, {})) {
        if (!validUtf8(line.text))
            fail(line.number, "the line is not UTF-8");
        int label = story::labelOfLine(line.text);
        if (line.number == 1 && label != 0)
            fail(1, "a scenario starts with the label line l0000");
        if (label >= 0 && !labels.insert(label).second)
            fail(line.number, "this label line is there twice");
        out.append(line.text);
        out += '\n';
    }
    if (text.empty())
        fail(1, "a scenario starts with the label line l0000");
    char name[16];
    std::snprintf(name, sizeof name, "ta%02d.dat", number);
    return base::writeFileAtomically(c.out / name, out) && ok;
}

} // namespace

bool writeScenarios(Context& c)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(c.source / "scenarios", ec))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    bool ok = !ec;
    if (ec)
        std::fprintf(stderr, "%s: cannot be read\n", (c.source / "scenarios").c_str());
    for (const std::filesystem::path& f : files) {
        int number = 0;
        if (scenarioNumber(f.filename().string(), number))
            ok = writeScenario(c, f, number) && ok;
    }
    return ok;
}

} // namespace datagen
