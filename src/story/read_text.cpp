// The record of text already read, and its file user/readtext.dat: a first line
// "skip-unread 0|1", then one key a line in hexadecimal, sorted.
#include "story/read_text.h"

#include "base/atomic_file.h"
#include "program/program.h"
#include "ui/message_box.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace story {

namespace {

// Keeps a sorted list of 64-bit keys in p.storyScreen.read and mirrors it to a file. textKey
// hashes the reader's place into a key, wasRead searches for it and markRead inserts it. These two
// and setSkipUnread load the file first, so whichever runs first in a run triggers the read.
// Changes only set the dirty flag; they reach the disk when saveReadText is called.
constexpr int kSaveFailedNotice = 51; // notice 351
constexpr std::size_t kMaxKeys = 200000; // a larger file is someone else's

// FNV-1a over 64 bits. The running hash comes in as h, so textKey can feed its pieces one after
// another as if they were one string.
std::uint64_t fnv(std::uint64_t h, std::string_view bytes)
{
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

std::filesystem::path readTextFile(const Program& p) { return p.folders.user / "readtext.dat"; }

std::uint64_t textKey(const StoryState& s)
{
    const Reader& r = s.reader;
    std::string_view text = s.file.text;
    // The colon keeps number and words apart: scenario 1 with "2a" and scenario 12 with "a" would
    // otherwise hash the same bytes.
    std::uint64_t h = fnv(14695981039346656037ull, std::to_string(s.file.number) + ":");
    // Offsets that do not fit the text leave the words out, and the key then rests on number and
    // position alone.
    if (r.lineStart >= 0 && r.lineEnd <= std::int32_t(text.size()) && r.lineStart <= r.lineEnd)
        h = fnv(h, text.substr(std::size_t(r.lineStart), std::size_t(r.lineEnd - r.lineStart)));
    h = fnv(h, ":" + std::to_string(r.position - r.lineStart));
    // Setting the lowest bit keeps the key from being 0.
    return h | 1;
}

bool wasRead(Program& p, std::uint64_t key)
{
    loadReadText(p);
    const auto& k = p.storyScreen.read.keys;
    return std::binary_search(k.begin(), k.end(), key);
}

void markRead(Program& p, std::uint64_t key)
{
    loadReadText(p);
    auto& k = p.storyScreen.read.keys;
    auto at = std::lower_bound(k.begin(), k.end(), key);
    // Returning before the dirty flag is set spares a write when nothing changed.
    if ((at != k.end() && *at == key) || k.size() >= kMaxKeys)
        return;
    // Inserting at the lower bound keeps the order that the binary search depends on.
    k.insert(at, key);
    p.storyScreen.read.dirty = true;
}

void setSkipUnread(Program& p, bool on)
{
    loadReadText(p);
    p.storyScreen.read.skipUnread = on;
    p.storyScreen.read.dirty = true;
}

std::string formatReadText(const std::vector<std::uint64_t>& keys, bool skipUnread)
{
    std::string out = skipUnread ? "skip-unread 1\n" : "skip-unread 0\n";
    char line[24];
    for (std::uint64_t k : keys) {
        std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(k));
        out += line;
    }
    return out;
}

void parseReadText(const std::string& text, std::vector<std::uint64_t>& keys, bool& skipUnread)
{
    keys.clear();
    skipUnread = false;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line) && keys.size() < kMaxKeys) {
        if (first) {
            first = false;
            if (line.rfind("skip-unread ", 0) == 0) {
                skipUnread = line.size() > 12 && line[12] == '1';
                continue;
            }
        }
        // Sixteen hexadecimal digits are exactly 64 bits, so stoull cannot overflow below.
        if (line.size() != 16 || line.find_first_not_of("0123456789abcdef") != std::string::npos)
            continue; // a damaged line is dropped, the rest kept
        keys.push_back(std::stoull(line, nullptr, 16));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

void loadReadText(Program& p)
{
    ReadText& r = p.storyScreen.read;
    if (r.loaded)
        return;
    // Set before the file is tried, so a missing file is not looked for again at every key.
    r.loaded = true;
    if (p.folders.user.empty())
        return;
    std::ifstream in(readTextFile(p), std::ios::binary);
    if (!in)
        return;
    std::ostringstream all;
    all << in.rdbuf();
    parseReadText(all.str(), r.keys, r.skipUnread);
}

void saveReadText(Program& p)
{
    ReadText& r = p.storyScreen.read;
    if (!r.dirty || p.folders.user.empty())
        return;
    // On failure dirty stays set, and the next call tries again.
    if (base::writeFileAtomically(readTextFile(p), formatReadText(r.keys, r.skipUnread))) {
        r.dirty = false;
        return;
    }
    if (!r.reportedFailure) {
        r.reportedFailure = true;
        ui::showNotice(p, kSaveFailedNotice, 0);
    }
}

} // namespace story
