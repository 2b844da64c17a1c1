// The shared description of the flat body (data/templates/body_proportions.txt): named
// landmarks of the right half of the A-pose figure in grid units, and where the face
// lies in the try-on view. The garment templates are built from it, and the
// characters are drawn to the same measures.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace datagen {

struct Landmark {
    std::string name;
    int dx = 0; // grid units right of the centre column (unit 43)
    int y = 0;  // grid units from the top of the face
};

struct BodyProportions {
    std::vector<Landmark> landmarks;
    int viewScale = 7;    // view pixels per grid unit
    int viewCentre = 512; // view column of the centre column
    int viewTop = 134;    // view row of grid row 0
};

inline const Landmark* findLandmark(const BodyProportions& b, std::string_view name)
{
    for (const Landmark& l : b.landmarks)
        if (l.name == name)
            return &l;
    return nullptr;
}

// Lines "name dx y" and "@setting value"; "#" starts a comment anywhere on a line.
inline bool readBodyProportions(const std::filesystem::path& file, BodyProportions& out, std::string& error)
{
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    out = BodyProportions{};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (std::size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string name;
        if (!(words >> name))
            continue;
        auto fail = [&] {
            error = file.string() + ":" + std::to_string(lineNo) +
                    ": expected \"name dx y\" or \"@setting value\"";
            return false;
        };
        if (name[0] == '@') {
            int v = 0;
            if (!(words >> v))
                return fail();
            if (name == "@view_scale")
                out.viewScale = v;
            else if (name == "@view_centre")
                out.viewCentre = v;
            else if (name == "@view_top")
                out.viewTop = v;
            else
                return fail();
            continue;
        }
        Landmark l{name, 0, 0};
        if (!(words >> l.dx >> l.y) || findLandmark(out, name))
            return fail();
        out.landmarks.push_back(l);
    }
    return true;
}

} // namespace datagen
