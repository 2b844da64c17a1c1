// The UTF-8 decoder, encoder and byte lengths.
#include "base/utf8.h"

namespace base {

namespace {

// Converts between UTF-8 bytes and code points and finds safe places to cut a text. Decoding reads
// the length from the lead byte and gathers six bits from each continuation byte; encoding
// reverses this with the same size thresholds that the length functions use. The whole-text
// functions loop over the single-character ones.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

// Needs at to be inside the text, because the lead byte is read without a check.
Utf8Char decodeUtf8At(std::string_view text, std::size_t at, Utf8Rule rule)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1, true};
    int extra = 0;
    char32_t cp = 0;
    if ((lead >> 5) == 0x6) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead >> 4) == 0xE) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead >> 3) == 0x1E) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return {};
    }
    // The strict rule narrows only the first continuation byte, which is enough to exclude
    // overlong forms, surrogates and values past the end: E0 80 80 fails because 80 is below A0.
    unsigned char low = 0x80, high = 0xBF; // allowed range of the first continuation byte
    if (rule == Utf8Rule::Strict) {
        if (lead < 0xC2 || lead > 0xF4)
            return {}; // overlong two-byte forms and values past U+10FFFF
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
        else if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // past U+10FFFF
    }
    for (int i = 1; i <= extra; ++i) {
        if (at + i >= text.size())
            return {kReplacementCharacter, i, false};
        // On a bad byte the length is i, the bytes accepted so far, so decoding resumes at the
        // offending byte: in E2 82 41 the failure has length 2 and the 41 is then read as 'A'.
        const unsigned char c = byte(at + i);
        if (i == 1 ? c < low || c > high : !isContinuation(c))
            return {kReplacementCharacter, i, false};
        // For E2 82 AC the value grows from 2 to 82 and then to 20AC, all in hexadecimal.
        cp = (cp << 6) | (c & 0x3F);
    }
    return {cp, extra + 1, true};
}

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = decodeUtf8At(text, at);
        // Malformed sequences are dropped here; the replacement character isn't added to the
        // result.
        if (c.valid)
            out += c.codePoint;
        at += std::size_t(c.length);
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string encodeUtf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
        appendUtf8(out, c);
    return out;
}

std::size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::size_t utf8Length(std::u32string_view text)
{
    std::size_t n = 0;
    for (char32_t c : text)
        n += utf8Length(c);
    return n;
}

std::size_t utf8Boundary(std::string_view text, std::size_t n)
{
    if (n >= text.size())
        return text.size();
    // Steps back from the middle of a character to its lead byte: for the bytes 61 C3 A9, a cut at
    // 2 becomes 1.
    while (n > 0 && isContinuation(static_cast<unsigned char>(text[n])))
        --n;
    return n;
}

} // namespace base
