// The statements of the scenario language: reading one statement of a line into its
// number, target register and operator, and the register operators (arithmetic, tests,
// bit masks, clearing and shuffling) on the signed 16-bit registers.
#pragma once

#include "program/story_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>

namespace story {

using Registers = std::array<std::int16_t, kRegisterCount>;

struct Statement {
    std::int16_t number = 0;  // n: the digits, or a register's value, negated after "|"
    std::int16_t target = 0;  // the register named first (1..26 for A..Z); 0 when none is
    bool named = false;       // a register was named
    bool numbered = false;    // digits or a further register gave the number
    char op = 0;              // the last operator character, 0 none
    int opCount = 0;          // operator characters: 1 the single form, 2 the double form

    bool empty() const { return !named && !numbered && op == 0; }
    bool single() const { return opCount == 1; }
    bool twice() const { return opCount == 2; }
};

// What ended a statement.
enum class Stopper : std::uint8_t {
    Separator, // one of the separators below, at `end`
    Text,      // a character that is no statement character: the line's text starts at `end`
    LineEnd,
};

struct Scanned {
    Statement statement;
    std::size_t end = 0; // offset in the line of the stopper
    Stopper stopper = Stopper::LineEnd;
};

// Space, ",", ";", "#" and ":".
bool isSeparator(char c);
// Reads the statement starting at offset `at` of the line; further register letters read
// their values from `r`.
Scanned scanStatement(std::string_view line, std::size_t at, const Registers& r);

// The value every computation is narrowed to: int32 arithmetic wrapped to 16 bits.
constexpr std::int16_t wrap16(std::int32_t v) { return std::int16_t(std::uint16_t(std::uint32_t(v) & 0xFFFFu)); }
// g of the command letters: the number plus the target register's value when one is named.
std::int16_t argumentOf(const Statement& s, const Registers& r);
// The number of set bits among the 15 low bits.
int lowBitCount(std::int32_t v);
// A mask of the n lowest bits for n = 0..16; false (and nothing) outside.
bool lowBitMask(int n, std::int16_t& mask);

// The operators that work on registers alone (every operator character that is not a
// lower-case command letter).
bool isRegisterOperator(char op);
// Carries out a register statement; the condition flag, false only for a test that
// fails. Indexes, counts and divisors outside their ranges change nothing.
bool applyRegisterOperator(Registers& r, const Statement& s, std::mt19937& random);

// The count character after the glyph-run marks ".", "^" and "~" of a text: 1..9, 0 for
// 10, A..Z for 11..36; 0 when the character is no count (it is then not taken).
int glyphRunCount(char c);

} // namespace story
