// Runs every reader fuzz body over its corpus (tests/fuzz/corpus/KIND/) and
// over a fixed number of seeded mutations of it, so the ordinary test run
// exercises them.
#include "fuzz/fuzz_bodies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kMutationsPerFile = 3000;

// Mutations aimed where the readers look: the header, the first bytes of the
// body (list heads, slots, the first lines), the end; and cuts and repeats.
std::string mutate(const std::string& seed, std::mt19937& rng)
{
    std::string s = seed;
    const int steps = 1 + int(rng() % 4);
    for (int k = 0; k < steps && !s.empty(); ++k) {
        auto at = [&]() -> std::size_t {
            switch (rng() % 4) {
            case 0:
                return rng() % std::min<std::size_t>(s.size(), 64);
            case 1:
                return std::min<std::size_t>(s.size() - 1, 21176 + rng() % 512);
            case 2:
                return s.size() - 1 - rng() % std::min<std::size_t>(s.size(), 64);
            default:
                return rng() % s.size();
            }
        };
        switch (rng() % 6) {
        case 0:
            s[at()] = char(rng());
            break;
        case 1:
            s[at()] ^= char(1u << (rng() % 8));
            break;
        case 2:
            s.resize(at());
            break;
        case 3: {
            const std::size_t from = at(), len = std::min<std::size_t>(s.size() - from, 1 + rng() % 40);
            s.insert(from, s.substr(from, len));
            break;
        }
        case 4:
            s.insert(at(), std::string(1 + rng() % 8, "0123456789,;/[]ABWab\r\n-"[rng() % 23]));
            break;
        default: {
            const std::size_t p = at();
            s[p] = char(s[p] == '\xff' ? 0 : s[p] + 1);
            break;
        }
        }
    }
    return s;
}

TEST(FileFuzz, EveryReaderSurvivesItsCorpusAndMutations)
{
    const fs::path corpus = fs::path(QX_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
    for (int r = 0; r < int(fuzz::Reader::Count); ++r) {
        const auto reader = fuzz::Reader(r);
        SCOPED_TRACE(fuzz::readerName(reader));
        std::vector<std::string> seeds;
        for (const auto& e : fs::directory_iterator(corpus / fuzz::readerName(reader))) {
            std::ifstream in(e.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_FALSE(seeds.empty());
        std::mt19937 rng(20240 + unsigned(r));
        for (const std::string& seed : seeds) {
            fuzz::runReader(reader, reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
            for (int i = 0; i < kMutationsPerFile; ++i) {
                const std::string m = mutate(seed, rng);
                fuzz::runReader(reader, reinterpret_cast<const std::uint8_t*>(m.data()), m.size());
            }
        }
    }
}

} // namespace
