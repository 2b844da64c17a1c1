// Reading the characters' descriptions and building each body: the smooth outline
// through her landmarks and the spline warp that carries the flat face onto it.
#include "datagen/cast/character.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace datagen::cast {

namespace {

constexpr float kFaceCentre = 344; // template pixel column of the centre line

struct Span {
    const char* from; // landmark the bulges of this span are measured from
    const char* to;
    const char* key; // parameter with "fraction amount" pairs
    const double* fallback;
    std::size_t fallbackCount;
};

// Outward bulges of the outline between landmarks (deltoid, calves...), as fractions of
// the span and pixels; a character's file may replace each list.
const double kArmOuter[] = {0.1, 3.0, 0.42, 0.8, 0.6, 1.6, 0.85, 0.6};
const double kArmInner[] = {0.22, 1.4, 0.45, 0.4, 0.75, 1.8};
const double kUnderBust[] = {0.3, -0.5};
const double kHipSide[] = {0.45, 1.0};
const double kThighOuter[] = {0.55, 0.2};
const double kCalfOuter[] = {0.25, 3.8, 0.55, 2.0, 0.85, 0.4};
const double kCalfInner[] = {0.25, 0.6, 0.6, 3.0};
const double kThighInner[] = {0.5, 0.6};

Pt faceOf(const Landmark& l) { return {kFaceCentre + float(l.dx) * 8, float(l.y) * 8}; }

Pt lerp(Pt a, Pt b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Piecewise-linear lookup with linear extension at both ends.
float interpolate(const std::vector<std::pair<float, float>>& table, float x)
{
    if (table.size() < 2)
        return table.empty() ? x : table[0].second;
    std::size_t i = 1;
    while (i + 1 < table.size() && x > table[i].first)
        ++i;
    const auto& a = table[i - 1];
    const auto& b = table[i];
    float t = (x - a.first) / (b.first - a.first);
    return a.second + (b.second - a.second) * t;
}

// Where a landmark of the flat body lies on her build (view pixels, dx from the centre
// line). Rows: the torso from the neck's side to the crotch and the legs from the crotch
// to the ankles are each stretched evenly; widths: each landmark follows the measure of
// its part of the body (neck, shoulders, bust, waist, hips, legs), a measure left out
// keeping the flat body's.
Pt proportioned(const CharacterParams& c, const BodyProportions& shared, const Body& body, const Landmark& l)
{
    const float scale = float(shared.viewScale);
    auto flatOf = [&](const char* name) {
        const Landmark* m = findLandmark(shared, name);
        return m ? Pt{float(m->dx) * scale, float(m->y)} : Pt{0, 0};
    };
    // The rows, in grid units of the flat body and in view rows of hers.
    const float neckUnits = flatOf("neck_side").y, crotchUnits = flatOf("crotch").y;
    const float ankleUnits = flatOf("ankle_outer").y;
    const float neckRow = body.chin + float(param(c, "neck_length", 7));
    const float crotch = float(param(c, "crotch", float(shared.viewTop) + crotchUnits * scale));
    const float ankles = body.soles - float(param(c, "ankle_height", 24));
    const float y = float(l.y);
    const float row = y <= crotchUnits
                          ? neckRow + (y - neckUnits) * (crotch - neckRow) / (crotchUnits - neckUnits)
                          : crotch + (y - crotchUnits) * (ankles - crotch) / (ankleUnits - crotchUnits);
    // The widths.
    auto measure = [&](const char* key, float flat) { return flat > 0 ? float(param(c, key, flat)) / flat : 1; };
    const float neck = measure("neck_width", 15), shoulder = measure("shoulder", flatOf("shoulder").x),
                bust = measure("bust", flatOf("chest").x);
    const float waist = float(param(c, "waist", flatOf("waist").x)), hip = float(param(c, "hip", flatOf("hip").x));
    const float flat = float(l.dx) * scale;
    const std::string& n = l.name;
    float dx = flat;
    if (n.rfind("neck_", 0) == 0)
        dx = flat * neck;
    else if (n == "shoulder_mid" || n == "shoulder")
        dx = flat * shoulder;
    else if (n == "armpit")
        dx = flat * (shoulder + bust) / 2;
    else if (n == "chest")
        dx = flat * bust;
    else if (n == "waist")
        dx = waist;
    else if (n == "high_hip")
        dx = waist + float(param(c, "high_hip", 0.6)) * (hip - waist);
    else if (n == "hip")
        dx = hip;
    else if (n == "thigh_outer")
        dx = float(param(c, "thigh", 0.91 * hip));
    else if (n == "thigh_inner")
        dx = float(param(c, "thigh_gap", 5));
    else if (n.rfind("knee_", 0) == 0 || n.rfind("ankle_", 0) == 0)
        dx = flat * float(param(c, "legs", 1));
    return {dx, row};
}

// The wrists: the outer line of the arm runs from the shoulder point arm_angle degrees
// out from the vertical; the cuff crosses the arm square, its middle wrist_drop below the
// crotch. Without an arm angle (or with wrists placed by hand) they stay where they are.
void placeWrists(const CharacterParams& c, Body& body)
{
    if (!hasParam(c, "arm_angle") || hasParam(c, "lm.wrist_outer") || hasParam(c, "lm.wrist_inner"))
        return;
    const Pt sh = body.landmarks["shoulder"];
    const float angle = float(param(c, "arm_angle", 20)) * paint::kPi / 180;
    const float half = float(param(c, "wrist_width", 10.5));
    const float row = body.landmarks["crotch"].y + float(param(c, "wrist_drop", 0));
    const Pt dir{std::sin(angle), std::cos(angle)}, across{dir.y, -dir.x};
    const float outerRow = row + half * across.y;
    const Pt outer{sh.x + dir.x * (outerRow - sh.y) / dir.y, outerRow};
    body.landmarks["wrist_outer"] = outer;
    body.landmarks["wrist_inner"] = {outer.x - 2 * half * across.x, outer.y - 2 * half * across.y};
}

} // namespace

bool readCharacters(const std::filesystem::path& file, std::vector<CharacterParams>& out, std::string& error)
{
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    out.clear();
    std::string line;
    int lineNo = 0;
    CharacterParams* current = nullptr;
    while (std::getline(in, line)) {
        ++lineNo;
        if (std::size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key))
            continue;
        auto fail = [&](const char* what) {
            error = file.string() + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (key == "character") {
            int n = 0;
            if (current || !(words >> n) || n < 1 || n > kCastSize)
                return fail("expected \"character N\" (1..5) outside a character");
            out.push_back({});
            current = &out.back();
            current->number = n;
            continue;
        }
        if (!current)
            return fail("expected \"character N\"");
        if (key == "end") {
            current = nullptr;
            continue;
        }
        if (key == "name") {
            words >> current->name;
            continue;
        }
        std::vector<double> values;
        double v = 0;
        while (words >> v)
            values.push_back(v);
        if (!words.eof() || values.empty())
            return fail("expected a key and numbers");
        if (current->values.count(key))
            return fail("a key given twice");
        current->values[key] = values;
    }
    if (current) {
        error = file.string() + ": the last character has no \"end\"";
        return false;
    }
    for (int n = 1; n <= kCastSize; ++n)
        if (std::count_if(out.begin(), out.end(), [n](const CharacterParams& c) { return c.number == n; }) !=
            1) {
            error = file.string() + ": character " + std::to_string(n) + " must be described exactly once";
            return false;
        }
    std::sort(out.begin(), out.end(),
              [](const CharacterParams& a, const CharacterParams& b) { return a.number < b.number; });
    return true;
}

bool readCastSources(const std::filesystem::path& source, CastSources& out, std::string& error)
{
    return readCharacters(source / "cast" / "characters.txt", out.characters, error) &&
           readBodyProportions(source / "templates" / "body_proportions.txt", out.shared, error) &&
           wardrobe::readMakeupDefaults(source / "cast" / "makeup_defaults.txt", out.makeup, error);
}

double param(const CharacterParams& c, const std::string& key, double fallback, std::size_t index)
{
    auto it = c.values.find(key);
    if (it == c.values.end() || index >= it->second.size())
        return fallback;
    return it->second[index];
}

bool hasParam(const CharacterParams& c, const std::string& key) { return c.values.count(key) != 0; }

paint::Rgb colourParam(const CharacterParams& c, const std::string& key, paint::Rgb fallback)
{
    if (!hasParam(c, key))
        return fallback;
    return {float(param(c, key, 0, 0)), float(param(c, key, 0, 1)), float(param(c, key, 0, 2))};
}

float levelRow(const Body& b, float units) { return interpolate(b.levels, units); }

Body buildBody(const CharacterParams& c, const BodyProportions& shared)
{
    Body body;
    const float scale = float(shared.viewScale);
    body.headTop = float(param(c, "head_top", 40));
    body.chin = float(param(c, "chin", 148));
    body.soles = float(param(c, "soles", 740));
    // The shared landmarks carried to her build, then any positions given one by one.
    std::map<std::string, Pt> face;
    for (const Landmark& l : shared.landmarks) {
        body.landmarks[l.name] = proportioned(c, shared, body, l);
        face[l.name] = faceOf(l);
        std::string key = "lm." + l.name;
        if (hasParam(c, key))
            body.landmarks[l.name] = {float(param(c, key, 0, 0)), float(param(c, key, 0, 1))};
    }
    placeWrists(c, body);
    // Levels: grid row of each landmark against the character's view row (averaged).
    std::map<int, std::pair<float, int>> rows;
    for (const Landmark& l : shared.landmarks) {
        auto& r = rows[l.y];
        r.first += body.landmarks[l.name].y;
        r.second += 1;
    }
    for (const auto& [units, r] : rows)
        body.levels.push_back({float(units), r.first / float(r.second)});

    auto L = [&](const char* name) { return body.landmarks[name]; };
    auto add = [&](Pt v, bool onFace, Pt f, bool corner) { body.chain.push_back({v, f, onFace, corner}); };
    auto addLandmark = [&](const char* name, bool corner) { add(L(name), true, face[name], corner); };
    auto addBulges = [&](const char* from, const char* to, const char* key, const double* fallback,
                         std::size_t count) {
        std::vector<double> list(fallback, fallback + count);
        if (auto it = c.values.find(key); it != c.values.end())
            list = it->second;
        Pt va = L(from), vb = L(to), fa = face[from], fb = face[to];
        float dx = vb.x - va.x, dy = vb.y - va.y, len = std::hypot(dx, dy);
        Pt out{dy / len, -dx / len}; // outward for a right half walked downwards
        for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
            float t = float(list[i]), k = float(list[i + 1]);
            Pt v = lerp(va, vb, t);
            add({v.x + out.x * k, v.y + out.y * k}, true, lerp(fa, fb, t), false);
        }
    };
    // The neck is the view's own: under the jaw down to where the shoulder line starts.
    float neck = float(param(c, "neck_width", 15));
    Pt ns = L("neck_side");
    add({neck * 0.92f, body.chin - 16}, false, {}, true);
    add({neck, body.chin + 0.5f * (ns.y - body.chin)}, false, {}, false);
    add({neck + 0.35f * (ns.x - neck), ns.y - 3.5f}, false, {}, false);
    addLandmark("neck_side", false);
    addLandmark("shoulder_mid", false);
    addLandmark("shoulder", false);
    addBulges("shoulder", "wrist_outer", "arm_outer", kArmOuter, std::size(kArmOuter));
    addLandmark("wrist_outer", true);
    addLandmark("wrist_inner", true);
    addBulges("wrist_inner", "armpit", "arm_inner", kArmInner, std::size(kArmInner));
    addLandmark("armpit", true);
    addLandmark("chest", false);
    addBulges("chest", "waist", "under_bust", kUnderBust, std::size(kUnderBust));
    addLandmark("waist", false);
    addLandmark("high_hip", false);
    addBulges("high_hip", "hip", "hip_side", kHipSide, std::size(kHipSide));
    addLandmark("hip", false);
    addLandmark("thigh_outer", false);
    addBulges("thigh_outer", "knee_outer", "thigh_outer", kThighOuter, std::size(kThighOuter));
    addLandmark("knee_outer", false);
    addBulges("knee_outer", "ankle_outer", "calf_outer", kCalfOuter, std::size(kCalfOuter));
    addLandmark("ankle_outer", true);
    addLandmark("ankle_inner", true);
    addBulges("ankle_inner", "knee_inner", "calf_inner", kCalfInner, std::size(kCalfInner));
    addLandmark("knee_inner", false);
    addBulges("knee_inner", "thigh_inner", "thigh_inner", kThighInner, std::size(kThighInner));
    addLandmark("thigh_inner", false);
    addLandmark("crotch", true);

    // The smooth right half in view pixels, then the whole outline.
    constexpr int kSteps = 10;
    std::vector<Pt> pts;
    std::vector<bool> corners;
    for (const ChainPoint& p : body.chain) {
        pts.push_back({kCentreX + p.view.x, p.view.y});
        corners.push_back(p.corner);
    }
    body.rightSide = smoothCurve(pts, false, kSteps, corners);
    for (std::size_t i = 0; i < body.chain.size(); ++i)
        body.rightMarks.push_back(int(i) * kSteps);
    body.outline = body.rightSide;
    append(body.outline, reversed(mirrored(body.rightSide, kCentreX)));

    // Point pairs of the warp: the outline of the flat body against the smooth outline,
    // the neckline, the centre line, and a loose ring far outside the body.
    std::vector<Pt> from, to;
    auto pair = [&](Pt f, Pt v, bool both) {
        from.push_back(f);
        to.push_back(v);
        if (both && std::fabs(f.x - kFaceCentre) > 0.5f) {
            from.push_back({2 * kFaceCentre - f.x, f.y});
            to.push_back({2 * kCentreX - v.x, v.y});
        }
    };
    for (std::size_t i = 0; i + 1 < body.chain.size(); ++i) {
        const ChainPoint& a = body.chain[i];
        const ChainPoint& b = body.chain[i + 1];
        if (!a.onFace || !b.onFace)
            continue;
        std::vector<Pt> arc(body.rightSide.begin() + body.rightMarks[i],
                            body.rightSide.begin() + body.rightMarks[i + 1] + 1);
        float len = lengthOf(arc);
        int samples = std::max(2, int(len / 7));
        for (int k = 0; k < samples; ++k) {
            float t = float(k) / float(samples);
            pair(lerp(a.face, b.face, t), pointAt(arc, t), true);
        }
    }
    pair(face["crotch"], {kCentreX, L("crotch").y}, false);
    const char* neckline[] = {"neck_front", "neck_round", "neck_curve", "neck_side"};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            float t = float(k) / 3;
            Pt v = lerp(L(neckline[i]), L(neckline[i + 1]), t);
            pair(lerp(face[neckline[i]], face[neckline[i + 1]], t), {kCentreX + v.x, v.y}, true);
        }
    for (float units : {12.f, 16.f, 21.f, 26.f, 30.f, 34.f})
        pair({kFaceCentre, units * 8}, {kCentreX, levelRow(body, units)}, false);
    float widthScale = float(param(c, "width_scale", 1.0));
    for (float units : {-6.f, 8.f, 22.f, 36.f, 50.f, 66.f, 80.f, 94.f})
        for (float dx : {34.f, 44.f}) {
            pair({kFaceCentre + dx * 8, units * 8},
                 {kCentreX + dx * scale * widthScale, levelRow(body, units)}, true);
        }
    for (float units : {-10.f, 96.f})
        for (float dx : {0.f, 14.f})
            pair({kFaceCentre + dx * 8, units * 8},
                 {kCentreX + dx * scale * widthScale, levelRow(body, units)}, true);
    body.warp = fitWarp(from, to, 1e-5);
    body.lattice = sampleWarp(body.warp, -48, -48, 736, 752, 4);
    return body;
}

Pt faceToView(const Body& b, Pt face) { return mapPoint(b.lattice, face); }

} // namespace datagen::cast
