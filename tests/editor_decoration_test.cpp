// The decoration-line interpreter: hand-computed figures for simple programs, every
// stored program on a set of drags (bounds, groups, preview against release), the
// seeded randomiser, and damaged programs that must end without harm.
#include "base/string_table.h"
#include "editor_fixture.h"
#include "garment/decoration.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace {

using garment::DecorationState;
using garment::Stroke;
using raster::Point;

// Runs garment::runDecoration on stored and hand-written programs and checks the strokes it
// returns. segmentsOf() reduces the strokes to kind and end points, which the operators and
// PrintTo let gtest compare, sort and print. run() starts from a new DecorationState on each call,
// while tests that follow group numbers or the random seed keep a state of their own, because
// groupCounter, dragSeed and the generator carry over between calls. A preview call (final false)
// must give the same geometry as the release that follows it on the same state, but leaves the
// group counter alone.
struct Segment {
    int kind, x0, y0, x1, y1;
};

// Leaves the group out, so a preview, whose strokes have group 0, can be compared with a release
// that numbers them.
std::vector<Segment> segmentsOf(const std::vector<Stroke>& strokes)
{
    std::vector<Segment> out;
    for (const Stroke& s : strokes)
        out.push_back({s.kind, s.start.x, s.start.y, s.end.x, s.end.y});
    return out;
}

bool operator==(const Segment& a, const Segment& b)
{
    return std::tie(a.kind, a.x0, a.y0, a.x1, a.y1) == std::tie(b.kind, b.x0, b.y0, b.x1, b.y1);
}
// std::multiset needs an order. It ties the same five fields as operator==, so two segments are
// equivalent in a set exactly when they are equal.
bool operator<(const Segment& a, const Segment& b)
{
    return std::tie(a.kind, a.x0, a.y0, a.x1, a.y1) < std::tie(b.kind, b.x0, b.y0, b.x1, b.y1);
}

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Segment;
// failures then show coordinates rather than raw bytes.
void PrintTo(const Segment& s, std::ostream* os)
{
    *os << "(" << s.kind << ": " << s.x0 << "," << s.y0 << " -> " << s.x1 << "," << s.y1 << ")";
}

std::string decoration(int k)
{
    return base::text(editortest::garmentPrograms(), garment::kFirstDecorationText + k);
}

// The state is dropped on return, so a caller sees group numbers only through the strokes, and no
// seed passes from one call to the next.
std::vector<Stroke> run(std::string_view program, Point s, Point f, bool final, int counter = 0)
{
    DecorationState st;
    st.groupCounter = counter;
    return garment::runDecoration(program, s, f, final, st);
}

TEST(Decoration, EveryProgramIsStored)
{
    for (int k = 0; k < garment::kDecorationCount; ++k)
        EXPECT_FALSE(decoration(k).empty()) << "decoration " << k;
}

TEST(Decoration, ClosedBandIsFourSidesInOneGroup)
{
    DecorationState st;
    st.groupCounter = 6;
    std::vector<Stroke> out = garment::runDecoration(decoration(0), {96, 200}, {192, 200}, true, st);
    // The sides lie 2 pixels either side of the drag line: 200 - 2 = 198 and 200 + 2 = 202. The
    // last one ends where the first began, which closes the band.
    std::vector<Segment> want = {{1, 96, 202, 96, 198},
                                 {1, 96, 198, 192, 198},
                                 {1, 192, 198, 192, 202},
                                 {1, 192, 202, 96, 202}};
    EXPECT_EQ(segmentsOf(out), want);
    for (const Stroke& s : out)
        EXPECT_EQ(s.group, 7);
    EXPECT_EQ(st.groupCounter, 7);
}

TEST(Decoration, ZigzagRunsOneStepPastTheEnd)
{
    std::vector<Stroke> out = run(decoration(5), {96, 200}, {192, 200}, true);
    // Peaks lie at x = 98 + 4i. Peak 23 is at 190, still short of the end at 192, so one more is
    // drawn at 98 + 4 * 24 = 194, which makes 25 strokes.
    ASSERT_EQ(out.size(), 25u);
    // Peaks every 4 pixels along the line, alternately 2 above (r) and 2 below (l).
    Point pen{96, 200};
    for (int i = 0; i < 25; ++i) {
        Point peak{98 + 4 * i, i % 2 == 0 ? 198 : 202};
        EXPECT_EQ(segmentsOf({out[std::size_t(i)]})[0], (Segment{1, pen.x, pen.y, peak.x, peak.y})) << i;
        EXPECT_EQ(out[std::size_t(i)].group, 1);
        pen = peak;
    }
}

TEST(Decoration, VerticalDragTurnsTheSidesWithIt)
{
    // Dragged down the face, "r" points to +x and "l" to -x.
    std::vector<Stroke> out = run(decoration(5), {300, 100}, {300, 120}, false);
    ASSERT_GE(out.size(), 2u);
    // The first peak is 2 along and 2 to the r side, as on a level drag. The next is 4 further
    // along and 4 across to the l side: y 102 + 4 = 106, x 302 - 4 = 298.
    EXPECT_EQ(segmentsOf({out[0]})[0], (Segment{1, 300, 100, 302, 102}));
    EXPECT_EQ(segmentsOf({out[1]})[0], (Segment{1, 302, 102, 298, 106}));
}

TEST(Decoration, CircleChainCountFollowsTheDragLength)
{
    struct Case {
        int length;
        std::size_t circles;
    };
    for (Case c : {Case{4, 1}, Case{5, 2}, Case{9, 2}, Case{15, 3}, Case{16, 3}, Case{0, 1}}) {
        std::vector<Stroke> out = run(decoration(50), {96, 200}, {96 + c.length, 200}, true);
        ASSERT_EQ(out.size(), c.circles) << "length " << c.length;
        // The first circle is the same at every length: 8 pixels across, centred on the line,
        // starting 1 pixel in. It is not cut to the drag, so length 4 (end at x 100) still gets a
        // circle reaching 105.
        EXPECT_EQ(segmentsOf({out[0]})[0], (Segment{2, 97, 196, 105, 204}));
        for (const Stroke& s : out)
            EXPECT_EQ(s.group, 0); // no "/" in the program
    }
}

TEST(Decoration, EachFigureOfAChainIsItsOwnGroup)
{
    DecorationState st;
    std::vector<Stroke> out = garment::runDecoration(decoration(55), {96, 200}, {192, 200}, true, st);
    ASSERT_EQ(out.size(), 44u);
    // Four strokes make a figure: strokes 0 to 3 are group 1 and strokes 40 to 43 are group 11,
    // which is where the counter must end.
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i].group, int(i / 4) + 1) << i;
    EXPECT_EQ(st.groupCounter, 11);
}

TEST(Decoration, DraggingLeftTurnsTheFigureAboutTheDragMiddle)
{
    std::vector<Stroke> right = run(decoration(23), {96, 200}, {192, 200}, false);
    std::vector<Stroke> left = run(decoration(23), {192, 200}, {96, 200}, false);
    // Without this, two empty results would compare equal and the test would prove nothing.
    ASSERT_FALSE(right.empty());
    // Multisets make the order of the strokes irrelevant while still counting duplicates; the
    // direction of each stroke does matter.
    std::multiset<Segment> turned, got;
    for (const Stroke& s : right) // a half turn about (144, 200)
        turned.insert({s.kind, 288 - s.start.x, 400 - s.start.y, 288 - s.end.x, 400 - s.end.y});
    for (const Segment& s : segmentsOf(left))
        got.insert(s);
    EXPECT_EQ(got, turned);
}

TEST(Decoration, RandomFigureRepeatsWithinADragAndChangesAfterIt)
{
    const std::string program = decoration(41);
    DecorationState st;
    garment::seedRandom(st.random, 12345);
    Point s{96, 300}, f{400, 300};
    // The first run of the drag picks the seed and leaves it in st.dragSeed. Later runs on the
    // same state, the release included, reuse it, so the figure does not flicker while the mouse
    // moves.
    std::vector<Stroke> first = garment::runDecoration(program, s, f, false, st);
    int seed = st.dragSeed;
    EXPECT_GE(seed, 2);
    EXPECT_LE(seed, 1001);
    std::vector<Stroke> again = garment::runDecoration(program, s, f, false, st);
    std::vector<Stroke> release = garment::runDecoration(program, s, f, true, st);
    EXPECT_EQ(segmentsOf(again), segmentsOf(first));
    EXPECT_EQ(segmentsOf(release), segmentsOf(first));
    // Every tooth lies 1 to 7 pixels off the line.
    for (const Stroke& k : first) {
        int off = std::abs(k.end.y - 300);
        EXPECT_GE(off, 1);
        EXPECT_LE(off, 7);
    }
    // Only ending the drag clears the seed, not the release run itself; with dragSeed at 0 the
    // next run picks a new one.
    EXPECT_TRUE(garment::endDecorationDrag(st, 987654));
    EXPECT_EQ(st.dragSeed, 0);
    std::vector<Stroke> next = garment::runDecoration(program, s, f, false, st);
    // Seeds come from a range of just 1000 values, so two drags could share one by chance. The
    // fixed numbers 12345 and 987654 keep the outcome repeatable; changing either may need another
    // choice.
    EXPECT_NE(st.dragSeed, seed);
    EXPECT_NE(segmentsOf(next), segmentsOf(first));
    // A drag that used no seed leaves the generator alone.
    DecorationState plain;
    EXPECT_FALSE(garment::endDecorationDrag(plain, 5));
}

TEST(Decoration, GeneratorIsTheDocumentedSequence)
{
    garment::RandomGenerator g;
    garment::seedRandom(g, 1);
    EXPECT_EQ(garment::nextRandom(g), 16838);
    EXPECT_EQ(garment::nextRandom(g), 5758);
    EXPECT_EQ(garment::nextRandom(g), 10113);
}

struct Drag {
    const char* name;
    Point s, f;
};

// Besides the main directions, these cover a drag of 8 pixels, one of no length and so no
// direction, and ones that touch the face's limits, 0 and 687.
const Drag kDrags[] = {
    {"right", {96, 300}, {592, 300}},      {"left", {592, 300}, {96, 300}},
    {"down", {344, 40}, {344, 640}},       {"up", {344, 640}, {344, 40}},
    {"diagonal", {100, 80}, {580, 620}},   {"steep", {400, 600}, {360, 60}},
    {"short", {200, 200}, {208, 200}},     {"zero", {300, 300}, {300, 300}},
    {"corner", {0, 0}, {687, 687}},        {"edge", {687, 0}, {0, 0}},
};

TEST(Decoration, EveryProgramOnEveryDragStaysNearTheFaceWithItsGroups)
{
    for (int k = 0; k < garment::kDecorationCount; ++k) {
        const std::string program = decoration(k);
        const bool grouped = program.find('/') != std::string::npos;
        for (const Drag& d : kDrags) {
            SCOPED_TRACE(std::string(d.name) + " decoration " + std::to_string(k));
            DecorationState st;
            garment::seedRandom(st.random, 77);
            st.groupCounter = 100;
            // The preview has to run first on the same state: it uses up no group number, and a
            // random program keeps its seed for the release below.
            std::vector<Stroke> preview = garment::runDecoration(program, d.s, d.f, false, st);
            EXPECT_EQ(st.groupCounter, 100);
            std::vector<Stroke> release = garment::runDecoration(program, d.s, d.f, true, st);
            EXPECT_EQ(segmentsOf(release), segmentsOf(preview));
            EXPECT_FALSE(release.empty());
            int last = 100;
            for (std::size_t i = 0; i < release.size(); ++i) {
                const Stroke& s = release[i];
                EXPECT_EQ(preview[i].group, 0);
                EXPECT_TRUE(s.kind == garment::kLine || s.kind == garment::kEllipse);
                for (Point p : {s.start, s.end}) {
                    // Figures may overhang the face, whose pixels run from 0 to 687, by up to 100
                    // pixels on each side: 687 + 100 = 787.
                    EXPECT_GE(p.x, -100);
                    EXPECT_GE(p.y, -100);
                    EXPECT_LE(p.x, 787);
                    EXPECT_LE(p.y, 787);
                }
                if (!grouped) {
                    EXPECT_EQ(s.group, 0);
                    continue;
                }
                EXPECT_GE(s.group, last); // figures follow one another
                EXPECT_LE(s.group, last + 1);
                last = s.group;
            }
            // The counter ends on the last stroke's group, so no number is taken without a stroke
            // to carry it. A program without "/" takes none.
            EXPECT_EQ(st.groupCounter, grouped ? last : 100);
        }
    }
}

TEST(Decoration, CommandsMoveTheCursorAsDocumented)
{
    struct Case {
        // In "S5d+E5u-", S puts the cursor at the start, 5d moves it on to 105, "+" sets the pen
        // there, E jumps to 140, 5u steps back to 135 and "-" draws the line. ">" adds to the
        // progress that P turns into a point, and "<" takes it back to the start: 10 + 20 becomes
        // 0, so P1l gives (100, 101). "*" draws an ellipse with pen and cursor as its corners.
        // Unknown characters are passed over.
        const char* program;
        Segment want;
    };
    // Drag (100, 100) to (140, 100): D = 0, U = 180, L = 90 (down), R = 270 (up).
    const Case cases[] = {
        {"S+E-", {1, 100, 100, 140, 100}},
        {"S5d+E5u-", {1, 105, 100, 135, 100}},
        {"S+S3x4y-", {1, 100, 100, 103, 104}},
        {"S+S3v4w-", {1, 100, 100, 97, 96}},
        {"S+10>P-", {1, 100, 100, 110, 100}},
        {"S+10>20><P1l-", {1, 100, 100, 100, 101}},
        {"S3l+E3r*", {2, 100, 103, 140, 97}},
        {"E+S6&0%r-", {1, 140, 100, 100, 94}}, // modulus 0: the addend alone
        {"S+12ab c?!E-", {1, 100, 100, 140, 100}},
    };
    for (const Case& c : cases) {
        std::vector<Stroke> out = run(c.program, {100, 100}, {140, 100}, false);
        ASSERT_EQ(out.size(), 1u) << c.program;
        EXPECT_EQ(segmentsOf(out)[0], c.want) << c.program;
    }
}

TEST(Decoration, DamagedProgramsEndWithoutHarm)
{
    const char* programs[] = {
        "[P-]",                 // no progress: the loop would repeat for ever
        "[1>]",                 // progress but no strokes and no way out
        "[P1l-1>]",             // no ";": strokes until the list would be full
        "S+1>P1l-]",            // "]" with no "[" before it
        "]]]][[[[;;;",          // nothing but brackets
        "S+10>P5l-;P5r-",       // ";" with no "]" after it
        "99999999999999d+E-",   // a number far beyond any face
        "[99999x-P99999y*1>]",  // a cursor driven off the face and back
        "&%%%&&%",              // random numbers from nothing
        "$$$[$%1>;]",           // reseeding inside a loop
        "",
    };
    for (const char* program : programs) {
        for (bool final : {false, true}) {
            // A new state for each run, so that what one damaged program leaves behind cannot
            // affect the next.
            DecorationState st;
            std::vector<Stroke> out = garment::runDecoration(program, {100, 300}, {400, 300}, final, st);
            EXPECT_LE(int(out.size()), garment::kMaxProgramStrokes) << program;
            for (const Stroke& s : out)
                for (Point p : {s.start, s.end}) {
                    // Wider limits than for the stored programs: a damaged one may leave the face,
                    // but a number such as 99999 must not reach a stroke's coordinates.
                    EXPECT_GE(p.x, -1000) << program;
                    EXPECT_LE(p.x, 1700) << program;
                    EXPECT_GE(p.y, -1000) << program;
                    EXPECT_LE(p.y, 1700) << program;
                }
        }
    }
}

TEST(Decoration, SemicolonWithoutBracketStopsOnlyOnceThePenIsPastTheEnd)
{
    // Progress is 10 when ";" is met. On a drag of 300 that is not past the end, so the second
    // stroke is drawn too; on the drag of 5 below, it is, and the program stops after one.
    EXPECT_EQ(run("S+10>P5l-;P5r-", {100, 300}, {400, 300}, false).size(), 2u);
    EXPECT_EQ(run("S+10>P5l-;P5r-", {100, 300}, {105, 300}, false).size(), 1u);
}

TEST(Decoration, ProgressThatNeverAdvancesEndsTheLoopAfterOnePass)
{
    std::vector<Stroke> out = run("S+[P5l-P5r-]E-", {100, 300}, {400, 300}, false);
    // With no ">" in the loop, P stays at the start, so the body draws down to 305 and back up to
    // 295 once. The program then goes on after "]" instead of ending, which gives the last line to
    // E.
    std::vector<Segment> want = {{1, 100, 300, 100, 305}, {1, 100, 305, 100, 295}, {1, 100, 295, 400, 300}};
    EXPECT_EQ(segmentsOf(out), want);
}

TEST(Decoration, GroupCounterStopsAtTheLimit)
{
    DecorationState st;
    // This program takes 11 groups on this drag, but only one number is left. The counter must
    // stay at the limit, and the remaining strokes must still carry a positive group rather than
    // wrap or fall back to 0.
    st.groupCounter = garment::kMaxGroup - 1;
    std::vector<Stroke> out = garment::runDecoration(decoration(55), {96, 200}, {192, 200}, true, st);
    EXPECT_EQ(st.groupCounter, garment::kMaxGroup);
    for (const Stroke& s : out)
        EXPECT_GT(s.group, 0);
}

} // namespace
