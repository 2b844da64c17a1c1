// Statement scanning and the register operators. Every computation runs in int32 and is
// wrapped to 16 bits when stored, so overflow is defined.
#include "story/statement.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace story {

namespace {

// A random value 0..2^31 - 1, the same on every library (the engine is mt19937).
std::int32_t drawRandom(std::mt19937& random) { return std::int32_t(std::uint32_t(random()) >> 1); }

// Registers first..first + count - 1 lie inside the registers.
bool inRegisters(int first, int count) { return count >= 1 && first >= 0 && first + count <= kRegisterCount; }

// The comparisons written { and } are "at most" and "at least". Any other character passes as
// true.
bool test(char op, std::int32_t a, std::int32_t b)
{
    switch (op) {
    case '?': return a == b;
    case '!': return a != b;
    case '<': return a < b;
    case '>': return a > b;
    case '{': return a <= b;
    case '}': return a >= b;
    default: return true;
    }
}

// "~": clears R..R + n - 1, or R..Z for n = 0.
void clearRegisters(Registers& r, int first, int n)
{
    // A negative n, or a run that would pass the last register, clears nothing at all instead of a
    // part.
    int count = n == 0 ? kRegisterCount - first : n;
    if (inRegisters(first, count))
        std::fill(r.begin() + first, r.begin() + first + count, std::int16_t(0));
}

// "~~": each of the first n - 1 registers from R swaps with a later one of the n.
void shuffleRegisters(Registers& r, int first, int n, std::mt19937& random)
{
    if (n < 2 || !inRegisters(first, n))
        return;
    for (int i = 0; i < n - 1; ++i) {
        // j lies between i + 1 and n - 1, never at i itself, so two registers always swap. The
        // divisor is at least 1 because i stops at n - 2.
        int j = i + 1 + drawRandom(random) % (n - 1 - i);
        std::swap(r[std::size_t(first + i)], r[std::size_t(first + j)]);
    }
}

} // namespace

bool isSeparator(char c) { return c == ' ' || c == ',' || c == ';' || c == '#' || c == ':'; }

Scanned scanStatement(std::string_view line, std::size_t at, const Registers& r)
{
    Scanned out;
    Statement& s = out.statement;
    std::int32_t n = 0;
    bool negative = false;
    std::size_t i = at;
    for (; i < line.size(); ++i) {
        char c = line[i];
        if (isSeparator(c)) {
            out.stopper = Stopper::Separator;
            break;
        }
        if (c >= '0' && c <= '9') {
            // Wrapped at each digit, so a long number cannot overflow the int32: 40000 becomes
            // -25536.
            n = wrap16(n * 10 + (c - '0'));
            s.numbered = true;
        } else if (c >= 'A' && c <= 'Z') {
            int index = c - 'A' + 1;
            // The first letter names the target; a later one replaces the number read so far with
            // that register's value.
            if (!s.named) {
                s.named = true;
                s.target = std::int16_t(index);
            } else {
                n = r[std::size_t(index)];
                s.numbered = true;
            }
        } else if (c == '|') {
            // Negates the whole number wherever it stands, so "|5" and "5|" both give -5. A '-' is
            // an operator, not a sign.
            negative = true;
        } else if (c > ' ' && c < 0x7F) {
            // Only the last operator character is kept, while opCount counts them all, which is
            // how doubled operators are told from single ones.
            s.op = c;
            ++s.opCount;
        } else {
            out.stopper = Stopper::Text;
            break;
        }
    }
    // The position of the stopping character itself, or the line's length when nothing stopped the
    // scan.
    out.end = i;
    s.number = wrap16(negative ? -n : n);
    return out;
}

std::int16_t argumentOf(const Statement& s, const Registers& r)
{
    // With 5 in register B, "B3" gives 8, while a plain "3" gives 3.
    return s.named ? wrap16(std::int32_t(s.number) + r[std::size_t(s.target)]) : s.number;
}

// Bit 15, the sign, is left out, so -1 counts 15 bits.
int lowBitCount(std::int32_t v) { return std::popcount(std::uint32_t(v) & 0x7FFFu); }

bool lowBitMask(int n, std::int16_t& mask)
{
    // Outside 0 to 16 the mask is left untouched. 3 gives 7, and 16 gives all bits set, stored as
    // -1.
    if (n < 0 || n > 16)
        return false;
    mask = wrap16(std::int32_t((std::uint32_t(1) << n) - 1));
    return true;
}

bool isRegisterOperator(char op) { return op == 0 || !(op >= 'a' && op <= 'z'); }

// Returns false only for a comparison that fails; assignments, arithmetic and ignored statements
// return true.
bool applyRegisterOperator(Registers& r, const Statement& s, std::mt19937& random)
{
    std::int16_t& R = r[std::size_t(s.target)];
    std::int32_t v = R, n = s.number;
    bool twice = s.twice();
    if (s.opCount > 2)
        return true;
    switch (s.op) {
    case 0: R = wrap16(n); break;
    case '=':
        if (!twice)
            R = wrap16(n);
        else
            lowBitMask(n, R);
        break;
    case '+': R = wrap16(v + (twice ? 1 : n)); break;
    case '-': R = wrap16(v - (twice ? 1 : n)); break;
    case '*':
        if (!twice)
            R = wrap16(v * n);
        break;
    case '/':
        // Division by zero leaves the register as it was. -32768 / -1 is computed in int32 and
        // wraps back to -32768.
        if (!twice && n != 0)
            R = wrap16(v / n);
        break;
    case '%':
        // Doubled, it draws a random value from 0 to n - 1 for a positive n; the old value plays
        // no part.
        if (n != 0)
            R = wrap16(twice ? drawRandom(random) % n : v % n);
        break;
    case '?':
    case '!':
    case '<':
    case '>':
    case '{':
    // Doubled, a comparison tests how many low bits are set instead of the value: 7 counts as 3.
    case '}': return test(s.op, twice ? lowBitCount(v) : v, n);
    case '^':
        if (!twice)
            R = std::int16_t(lowBitCount(n));
        break;
    case '~':
        if (twice)
            shuffleRegisters(r, s.target, n, random);
        else
            clearRegisters(r, s.target, n);
        break;
    default: break;
    }
    return true;
}

// '1' to '9' stand for themselves, '0' for 10, and 'A' to 'Z' for 11 to 36. Any other character
// gives 0.
int glyphRunCount(char c)
{
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c == '0')
        return 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 11;
    return 0;
}

} // namespace story
