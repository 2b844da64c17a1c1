// Runs every data reader's fuzz body over its seeds (tests/fuzz/corpus/NAME/ and files
// of the generated data folder) and over a fixed number of seeded mutations of each, so
// the ordinary test run exercises them.
#include "fuzz/fuzz_data_bodies.h"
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

constexpr int kMutationsPerSeed = 400;

// Binary mode keeps every byte as stored. A file that cannot be opened yields an empty string.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DataFuzz, EveryDataReaderSurvivesItsSeedsAndMutations)
{
    const fs::path corpus = fs::path(QX_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
    for (int r = 0; r < int(fuzz::DataReader::Count); ++r) {
        const auto reader = fuzz::DataReader(r);
        SCOPED_TRACE(fuzz::dataReaderName(reader));
        std::vector<std::string> seeds;
        std::error_code ec;
        // The corpus folder is optional: with the error code, a missing one gives false and does
        // not throw. The seed files from the data folder, in contrast, must exist.
        if (fs::is_directory(corpus / fuzz::dataReaderName(reader), ec))
            for (const auto& e : fs::directory_iterator(corpus / fuzz::dataReaderName(reader)))
                seeds.push_back(bytesOf(e.path()));
        for (const std::string& name : fuzz::dataSeedFiles(reader)) {
            ASSERT_TRUE(fs::is_regular_file(fs::path(QX_DATA_DIR) / name)) << name;
            seeds.push_back(bytesOf(fs::path(QX_DATA_DIR) / name));
        }
        // A reader without seeds would otherwise pass without having run.
        ASSERT_FALSE(seeds.empty());
        // Each reader has its own fixed start value, so a rerun repeats the same mutations and
        // extra seeds for one reader do not shift another's.
        std::mt19937 rng(7100 + unsigned(r));
        for (const std::string& seed : seeds) {
            // The plain seed goes first. No result is compared: the test passes when every call
            // returns.
            fuzz::runDataReader(reader, reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
            for (int i = 0; i < kMutationsPerSeed; ++i) {
                const std::string m = fuzz::mutate(seed, rng);
                fuzz::runDataReader(reader, reinterpret_cast<const std::uint8_t*>(m.data()), m.size());
            }
        }
    }
}

} // namespace
