// UTF-8, the encoding of every text the program holds: the one decoder, the encoder
// and the byte lengths that limits on stored text are counted in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Which byte sequences count as characters.
enum class Utf8Rule {
    Strict, // the well-formed sequences only: no overlong forms, surrogates or values past U+10FFFF
    Shape,  // any lead byte followed by its number of continuation bytes
};

struct Utf8Char {
    char32_t codePoint = kReplacementCharacter; // U+FFFD when the bytes are not a character
    int length = 1;                             // bytes taken, at least 1
    bool valid = false;
};

// Decodes the character at text[at], which must lie inside the text. A malformed
// sequence is taken up to its first wrong byte (at least one byte), so the character
// after it is not lost.
Utf8Char decodeUtf8At(std::string_view text, std::size_t at, Utf8Rule rule = Utf8Rule::Strict);

// The characters of the text; malformed bytes are dropped.
std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t c);
std::string encodeUtf8(std::u32string_view text);

// Bytes the encoding of c or of the text takes.
std::size_t utf8Length(char32_t c);
std::size_t utf8Length(std::u32string_view text);

// The last character boundary at or before byte n (the text's size if n is past it).
std::size_t utf8Boundary(std::string_view text, std::size_t n);

} // namespace base
