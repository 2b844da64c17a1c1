// Runs every reader fuzz body over its corpus (tests/fuzz/corpus/KIND/) and
// over a fixed number of seeded mutations of it, so the ordinary test run
// exercises them.
#include "fuzz/fuzz_bodies.h"
#include "fuzz/mutate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Applies to each corpus file, so every file added costs 3001 reader runs.
constexpr int kMutationsPerFile = 3000;

TEST(FileFuzz, EveryReaderSurvivesItsCorpusAndMutations)
{
    const fs::path corpus = fs::path(QX_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
    // Count has to stay the last enumerator for the loop to reach every reader.
    for (int r = 0; r < int(fuzz::Reader::Count); ++r) {
        const auto reader = fuzz::Reader(r);
        SCOPED_TRACE(fuzz::readerName(reader));
        std::vector<std::string> seeds;
        for (const auto& e : fs::directory_iterator(corpus / fuzz::readerName(reader))) {
            std::ifstream in(e.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Without seeds the loops below would do nothing and the test would pass unnoticed.
        ASSERT_FALSE(seeds.empty());
        // The fixed seed gives each reader its own repeatable random sequence.
        std::mt19937 rng(20240 + unsigned(r));
        for (const std::string& seed : seeds) {
            fuzz::runReader(reader, reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
            for (int i = 0; i < kMutationsPerFile; ++i) {
                // Each mutation starts from the original seed, so changes do not pile up from one
                // round to the next.
                const std::string m = fuzz::mutate(seed, rng);
                // A broken rule aborts the whole process instead of reporting a test failure.
                fuzz::runReader(reader, reinterpret_cast<const std::uint8_t*>(m.data()), m.size());
            }
        }
    }
}

} // namespace
