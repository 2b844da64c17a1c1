// The garment judgement's data: the judgement maps tj01..tj05.dat, which say which body
// region every cell of the flat garment's left half lies on, derived from the body
// proportions and the seven template shapes; and the five rule files tk01..tk05.dat,
// copied from data/judgement/ after the game's own parser has accepted them.
#include "base/atomic_file.h"
#include "base/data_lines.h"
#include "base/utf8.h"
#include "datagen/body_proportions.h"
#include "datagen/generators.h"
#include "garment/template_shape.h"
#include "tryon/judgement.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace datagen {

namespace {

constexpr int kCharacters = 5;
constexpr int kCentreUnit = 43; // the face's centre column in grid units

struct Point {
    double dx, y;
};

// dx of the polyline through the points at row y (held at its ends).
double along(const std::vector<Point>& line, double y)
{
    if (y <= line.front().y)
        return line.front().dx;
    for (std::size_t i = 1; i < line.size(); ++i)
        if (y <= line[i].y) {
            const Point& a = line[i - 1];
            const Point& b = line[i];
            return b.y == a.y ? b.dx : a.dx + (b.dx - a.dx) * (y - a.y) / (b.y - a.y);
        }
    return line.back().dx;
}

struct Measures {
    std::vector<Point> torso;    // the side of the torso from the armpit to the hip
    std::vector<Point> armInner; // the inner edge of the arm from the armpit to the wrist
    double armpit = 13, chestEnd = 21, waist = 26, highHip = 30, hip = 34, crotch = 38, thighEnd = 52,
           kneeEnd = 66;
};

bool measure(const BodyProportions& body, Measures& m, std::string& error)
{
    auto at = [&](const char* name, Point& p) {
        const Landmark* l = findLandmark(body, name);
        if (!l) {
            error = std::string("body_proportions.txt has no landmark ") + name;
            return false;
        }
        p = {double(l->dx), double(l->y)};
        return true;
    };
    Point armpit, chest, waist, highHip, hip, crotch, wristInner, knee;
    if (!at("armpit", armpit) || !at("chest", chest) || !at("waist", waist) || !at("high_hip", highHip) ||
        !at("hip", hip) || !at("crotch", crotch) || !at("wrist_inner", wristInner) || !at("knee_outer", knee))
        return false;
    m.torso = {armpit, chest, waist, highHip, hip};
    m.armInner = {armpit, wristInner};
    m.armpit = armpit.y;
    m.chestEnd = (chest.y + waist.y) / 2; // the bust line's band reaches half way to the waist
    m.waist = waist.y;
    m.highHip = highHip.y;
    m.hip = hip.y;
    m.crotch = crotch.y;
    m.thighEnd = (crotch.y + knee.y) / 2 + 3;
    m.kneeEnd = knee.y + 6;
    return true;
}

// The region of a cell whose centre lies dx units left of the centre at row y.
int regionOf(const Measures& m, double dx, double y)
{
    using namespace tryon;
    if (y >= m.crotch)
        return y < m.thighEnd ? kRegionThighs : y < m.kneeEnd ? kRegionKnees : kRegionShins;
    bool outsideTorso = dx > along(m.torso, y) + 0.5;
    bool onArm = outsideTorso && dx >= along(m.armInner, y) - 0.5;
    if (onArm)
        return y < m.armpit + 5 ? kRegionShoulders : kRegionArms;
    if (outsideTorso && y < m.armpit + 5)
        return kRegionShoulders;
    if (y < m.chestEnd)
        return kRegionChest;
    if (y < m.highHip)
        return kRegionBelly;
    if (y >= m.hip && dx < 3)
        return kRegionCrotch;
    return kRegionHips;
}

// Cells (column, row) that some template covers: any pixel inside or on its outline.
bool coveredCells(const std::filesystem::path& dat, std::vector<bool>& covered, std::string& error)
{
    constexpr int kCells = garment::kFaceSize / 8;
    covered.assign(std::size_t(kCells * kCells), false);
    std::vector<std::int16_t> plane(garment::kFacePixels);
    for (int n = 1; n <= garment::kTemplateShapeCount; ++n) {
        garment::TemplateShape t;
        garment::TemplateError e = garment::loadTemplate(dat, n, t);
        if (e == garment::TemplateError::None)
            e = garment::buildTemplatePlane(t, plane.data());
        if (e != garment::TemplateError::None) {
            error = "template " + std::to_string(n) + ": " + garment::templateErrorText(e);
            return false;
        }
        for (int x = 0; x < garment::kFaceSize; ++x)
            for (int y = 0; y < garment::kFaceSize; ++y)
                if (plane[std::size_t(x * garment::kFaceSize + y)] < garment::kRegionOutside)
                    covered[std::size_t((y / 8) * kCells + x / 8)] = true;
    }
    return true;
}

std::string mapText(const Measures& m, const std::vector<bool>& covered)
{
    constexpr int kCells = garment::kFaceSize / 8;
    const auto& table = tryon::regionCharacters();
    std::string text;
    for (int r = 0; r < tryon::kMapRows; ++r) {
        int row = r + tryon::kMapFirstRow;
        for (int k = 0; k < tryon::kMapColumns; ++k) {
            int region = 0;
            if (k >= tryon::kMapFirstColumn && covered[std::size_t(row * kCells + k)])
                region = regionOf(m, kCentreUnit - (k + 0.5), row + 0.5);
            base::appendUtf8(text, table[std::size_t(region)]);
        }
        text += '\n';
    }
    return text;
}

} // namespace

bool writeJudgementData(Context& c)
{
    BodyProportions body;
    Measures m;
    std::vector<bool> covered;
    std::string error;
    if (!readBodyProportions(c.source / "templates" / "body_proportions.txt", body, error) ||
        !measure(body, m, error) || !coveredCells(c.out, covered, error)) {
        std::fprintf(stderr, "judgement maps: %s\n", error.c_str());
        return false;
    }
    // The cast shares the flat body the garments are drawn on, so one map serves all five.
    std::string text = mapText(m, covered);
    tryon::JudgementMap check;
    tryon::MapError where;
    if (tryon::parseJudgementMap(text, check, &where) != tryon::MapResult::Read) {
        std::fprintf(stderr, "judgement maps: the map does not read back (line %d, column %d)\n", where.line,
                     where.column);
        return false;
    }
    bool ok = true;
    for (int n = 1; n <= kCharacters; ++n) {
        ok = base::writeFileAtomically(tryon::judgementMapPath(c.out, n), text) && ok;
        char name[16];
        std::snprintf(name, sizeof name, "tk%02d.txt", n);
        std::filesystem::path source = c.source / "judgement" / name;
        std::string rules;
        tryon::RuleProgram program;
        tryon::RuleError e;
        if (!base::readTextFile(source, rules)) {
            std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
            ok = false;
            continue;
        }
        if (!tryon::parseRules(rules, program, e)) {
            std::fprintf(stderr, "%s:%d:%d: %s\n", source.c_str(), e.line, e.column, e.what.c_str());
            ok = false;
            continue;
        }
        ok = base::writeFileAtomically(tryon::ruleFilePath(c.out, n), rules) && ok;
    }
    return ok;
}

} // namespace datagen
