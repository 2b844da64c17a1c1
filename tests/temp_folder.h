// A folder of a test's own under the system's temporary folder: created empty, named
// for the running test and a random number (so that runs of other build trees never
// share one), and removed with everything in it when the object goes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

struct TempFolder {
    std::filesystem::path path;

    explicit TempFolder(const std::string& tag = "test")
    {
        std::string name = "qx-" + tag;
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += "-" + std::string(info->test_suite_name()) + "-" + info->name();
        std::random_device rd;
        name += "-" + std::to_string(rd());
        for (char& c : name)
            if (c == '/') // parameterised tests' names
                c = '_';
        path = std::filesystem::temp_directory_path() / name;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The names of the entries directly inside, in directory order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path))
            out.push_back(e.path().filename().string());
        return out;
    }
};
