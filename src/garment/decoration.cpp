// The decoration-line interpreter: one pass over the program text with a pen, a
// cursor and a progress along the drag line, plus the editor's random generator.
// Runs are bounded so that a damaged program can neither hang nor flood the lists.
#include "garment/decoration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace garment {

namespace {

constexpr int kMaxNumber = 99999;     // digits beyond this are held at it
constexpr int kMaxProgress = 1 << 30; // the progress saturates here
// The cursor is held within half a face around the face, far beyond any real figure.
constexpr int kCursorMin = -kFaceSize / 2;
constexpr int kCursorMax = kFaceSize * 3 / 2 - 1;

// The direction of (dx, dy) in degrees: 0 along +x, 90 along +y (down the face).
double directionOf(int dx, int dy)
{
    if (dx == 0)
        return dy > 0 ? 90.0 : dy < 0 ? -90.0 : 0.0;
    if (dy == 0)
        return dx > 0 ? 0.0 : 180.0;
    double a = std::atan(double(dy) / double(dx)) * 180.0 / std::numbers::pi;
    if (dx < 0)
        a += dy > 0 ? 180.0 : -180.0;
    return a;
}

double intoFullTurn(double a)
{
    while (a < 0.0)
        a += 360.0;
    while (a >= 360.0)
        a -= 360.0;
    return a;
}

raster::Point clampCursor(double x, double y)
{
    auto one = [](double v) {
        return int(std::clamp(std::trunc(v), double(kCursorMin), double(kCursorMax)));
    };
    return {one(x), one(y)};
}

// p moved by t in direction a (degrees), truncated towards zero.
raster::Point movePoint(raster::Point p, int t, double a)
{
    double r = a * std::numbers::pi / 180.0;
    return clampCursor(p.x + t * std::cos(r), p.y + t * std::sin(r));
}

} // namespace

void seedRandom(RandomGenerator& g, std::uint32_t seed) { g.state = seed; }

int nextRandom(RandomGenerator& g)
{
    g.state = g.state * 1103515245u + 12345u;
    return int((g.state >> 16) & 0x7fff);
}

std::int16_t takeGroup(int& counter)
{
    counter = std::clamp(counter + 1, 1, kMaxGroup);
    return std::int16_t(counter);
}

std::vector<Stroke> runDecoration(std::string_view program, raster::Point s, raster::Point f, bool final,
                                  DecorationState& st)
{
    std::vector<Stroke> out;
    const double dirD = directionOf(f.x - s.x, f.y - s.y);
    const double dirU = directionOf(s.x - f.x, s.y - f.y);
    const double dirL = intoFullTurn(dirD + 90.0);
    const double dirR = intoFullTurn(dirD - 90.0);
    const int len = int(std::hypot(double(f.x - s.x), double(f.y - s.y)));

    int n = 0;
    int addend = 0;
    raster::Point cursor = s;
    raster::Point pen = s;
    int progress = 0;
    std::size_t loopMark = 0;
    int loopProgress = 0; // progress when the loop was entered or last repeated
    std::int16_t group = 0;

    auto stroke = [&](std::int16_t kind) {
        if (pen.x != cursor.x || pen.y != cursor.y) {
            Stroke k;
            k.kind = kind;
            k.group = group;
            k.start = pen;
            k.end = cursor;
            out.push_back(k);
        }
        pen = cursor;
    };
    auto move = [&](double a) {
        cursor = movePoint(cursor, n, a);
        n = 0;
    };
    auto shift = [&](int dx, int dy) {
        cursor = clampCursor(double(cursor.x) + dx, double(cursor.y) + dy);
        n = 0;
    };

    std::size_t pos = 0;
    for (int steps = 0; pos < program.size() && steps < kMaxProgramSteps; ++steps) {
        if (int(out.size()) >= kMaxProgramStrokes)
            break;
        char c = program[pos];
        if (c >= '0' && c <= '9') {
            n = std::min(kMaxNumber, n * 10 + (c - '0'));
        } else {
            switch (c) {
            case 'S': cursor = s; break;
            case 'E': cursor = f; break;
            case 'P': cursor = movePoint(s, progress, dirD); break;
            case 'd': move(dirD); break;
            case 'u': move(dirU); break;
            case 'l': move(dirL); break;
            case 'r': move(dirR); break;
            case 'x': shift(n, 0); break;
            case 'y': shift(0, n); break;
            case 'v': shift(-n, 0); break;
            case 'w': shift(0, -n); break;
            case '>':
                progress = std::min(kMaxProgress, progress + n);
                n = 0;
                break;
            case '<':
                progress = 0;
                n = 0;
                break;
            case '+': pen = cursor; break;
            case '-': stroke(kLine); break;
            case '*': stroke(kEllipse); break;
            case '/':
                if (final)
                    group = takeGroup(st.groupCounter);
                break;
            case '[':
                loopMark = pos;
                loopProgress = progress;
                break;
            case ']':
                // A pass that did not advance the progress would repeat for ever.
                if (progress > loopProgress) {
                    loopProgress = progress;
                    pos = loopMark + 1;
                    continue;
                }
                break;
            case ';':
                if (progress > len) {
                    std::size_t close = program.find(']', pos);
                    if (close == std::string_view::npos)
                        return out;
                    pos = close + 1;
                    continue;
                }
                break;
            case '$':
                if (st.dragSeed == 0)
                    st.dragSeed = nextRandom(st.random) % 1000 + 2;
                seedRandom(st.random, std::uint32_t(st.dragSeed));
                break;
            case '&':
                addend = n;
                n = 0;
                break;
            case '%':
                // A modulus of 0 (or below) has no random part: the addend alone.
                n = (n > 0 ? nextRandom(st.random) % n : 0) + addend;
                addend = 0;
                break;
            default: break;
            }
        }
        ++pos;
    }
    return out;
}

bool endDecorationDrag(DecorationState& st, std::uint32_t clock)
{
    if (st.dragSeed == 0)
        return false;
    st.dragSeed = 0;
    seedRandom(st.random, clock);
    return true;
}

} // namespace garment
