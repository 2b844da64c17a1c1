// The scenario linter over every shipped scenario of the data folder (none may have a
// finding), and over small faulty scenarios: each fault is found at its line, and the
// sound form of the same scenario is clean.
#include "story/scenario_lint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::map<int, std::string> shippedScenarios()
{
    std::map<int, std::string> files;
    for (int n = 1; n <= 99; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "ta%02d.dat", n);
        std::ifstream in(std::filesystem::path(QX_DATA_DIR) / name, std::ios::binary);
        if (!in)
            continue;
        std::ostringstream text;
        text << in.rdbuf();
        files[n] = text.str();
    }
    return files;
}

std::string listed(const std::vector<story::LintFinding>& findings)
{
    std::string out;
    for (const story::LintFinding& f : findings)
        out += story::describeFinding(f) + "\n";
    return out;
}

TEST(ScenarioLint, EveryShippedScenarioIsClean)
{
    std::map<int, std::string> files = shippedScenarios();
    EXPECT_GE(files.size(), std::size_t(story::kLastEntryScenario));
    std::vector<story::LintFinding> findings = story::lintScenarios(files);
    EXPECT_TRUE(findings.empty()) << listed(findings);
}

struct BadScenario {
    const char* name;
    const char* text;
    int line;          // where the finding is
    const char* what;  // part of its text
};

// Each case is a scenario with one fault; "sound" below shows the shape they all break.
const BadScenario kBadScenarios[] = {
    {"no first label", "n:はじめ_\nzz2\n", 1, "l0000"},
    {"first label not first", "# comment\nl0000\nn:はじめ_\nzz2\n", 1, "l0000"},
    {"label twice", "l0000\nj100\nl0100\nzz2\nl0100\nzz2\n", 5, "twice"},
    {"jump to a missing label", "l0000\nn:はじめ_\nj200\nl0100\nzz2\n", 3, "label 200"},
    {"choice to a missing label", "l0000\ns100:はい\ns300:いいえ\nss\nl0100\nzz2\n", 3, "label 300"},
    {"try-on returns to a missing label", "l0000\nt:0,1,100,700:\nl0100\nzz2\n", 2, "label 700"},
    {"try-on done above total", "l0000\nt:3,2,100,100:\nl0100\nzz2\n", 2, "try-on arguments"},
    {"runs off the end", "l0000\nn:はじめ_\nA?1,zz2\n", 3, "past the end"},
    {"dead end loop with a wait", "l0000\nl0100\nn:まだ_\nj100\n", 1, "no path"},
    {"loop without a wait", "l0000\nl0100\nA+1\nA<5,j100\nzz2\n", 2, "never waits"},
    {"call loop without a wait", "l0000\nl0100\ng100\nzz2\n", 2, "never waits"},
    {"never reached", "l0000\nzz2\nl0100\nn:ここ_\nzz2\n", 3, "never reached"},
    {"dead lines after a jump", "l0000\nj100\nn:ここ_\nl0100\nzz2\n", 3, "never read"},
    {"six explicit lines", "l0000\nn:一;二;三;四;五;六_\nzz2\n", 2, "5 lines"},
    {"page over lines ends", "l0000\nn:一;二;三;\n四;五;六_\nzz2\n", 3, "5 lines"},
    // Four lines and the full name at its longest wraps to a sixth.
    {"long name wraps", "l0000\nn:一;二;三;四;"
                        "あああああああああああああああああああああああああああ&です_\nzz2\n", 2, "5 lines"},
    {"page not waited before the end", "l0000\nn:さようなら\nzz2\n", 3, "not waited"},
    {"page not waited before choices", "l0000\nn:どうする？\ns100:はい\nss\nl0100\nzz2\n", 4, "not waited"},
    {"ending out of range", "l0000\nzz3\n", 2, "ending 3"},
    {"base garment out of range", "l0000\nh13\n", 2, "base garment 13"},
    {"sound out of range", "l0000\nm100\nzz2\n", 2, "sound effect 100"},
    {"pose out of range", "l0000\nb9\nzz2\n", 2, "pose 9"},
    {"bit out of range", "l0000\nAi17\nzz2\n", 2, "bit 17"},
    {"no such effect", "l0000\ne7\nzz2\n", 2, "screen effect 7"},
    {"no such switch", "l0000\nz7\nzz2\n", 2, "screen switch 7"},
    {"no such progress value", "l0000\nAy15\nzz2\n", 2, "progress value 15"},
    {"read-only progress value", "l0000\nAy14\nzz2\n", 2, "read only"},
    {"short label line", "l0000\nl100\nzz2\n", 2, "four digits"},
    {"save point without its mask", "l0000\nmm6\nn:ここ_\nk\nzz2\n", 4, "story mask 1"},
    {"save point mid page", "l0000\nmm6,A1,Ay5\nn:ここ|\nk\nn:まだ_\nzz2\n", 4, "middle of a page"},
    {"save point between choices", "l0000\nmm6,A1,Ay5\ns100:はい\nk\nss\nl0100\nzz2\n", 4, "between the choices"},
    {"save point before music", "l0000\nA1,Ay5\nn:ここ_\nk\nzz2\n", 4, "music"},
    {"wide choice", "l0000\ns100:&と&と&の話\nss\nl0100\nzz2\n", 2, "wider"},
    {"jump to a file that does not ship", "l0000\np40,jj100\n", 2, "scenario 40"},
};

TEST(ScenarioLint, FindsEachFaultAtItsLine)
{
    std::set<int> shipped{1};
    for (const BadScenario& b : kBadScenarios) {
        std::vector<story::LintFinding> f = story::lintScenario(1, b.text, shipped);
        bool found = false;
        for (const story::LintFinding& x : f)
            found = found || (x.line == b.line && x.what.find(b.what) != std::string::npos);
        EXPECT_TRUE(found) << b.name << ": expected line " << b.line << " \"" << b.what << "\", found:\n"
                           << listed(f);
    }
}

TEST(ScenarioLint, SoundScenariosHaveNoFindings)
{
    const char* sound[] = {
        // Choices, a counted loop that waits, a call and its return, the try-on and a
        // continuation label, a save point at a quiet place with its mask set.
        "l0000\nz|1,mm6,A1,Ay5\nn:はじめ。;ふたつめ。_\nk\ns100:はい\ns0:いいえ\nss\n"
        "l0050\nB+1\nn:まわる_\nB<3,j50\ng200\nt:0,1,100,300:\n"
        "l0100\nn:&さん、おかえり。_\nu300\nzz0\nl0200\nn:寄り道_\ngg\nl0300\nzz2\n",
        // Text that ends at a ":" and goes on with statements, mark-up that takes no room.
        "l0000\nn:えっと.3|そうだね。_:A5\nA?5,j100\nzz2\nl0100\nn:'仕立'したて'屋^2_\nzz1\n",
        // A jump inside the same file through "jj" with the pending value 0.
        "l0000\np0,jj100\nl0100\nn:ここ_\nzz2\n",
    };
    for (const char* text : sound) {
        std::vector<story::LintFinding> f = story::lintScenario(1, text, {1});
        EXPECT_TRUE(f.empty()) << text << "\n" << listed(f);
    }
}

TEST(ScenarioLint, ChecksTheFolderAsAWhole)
{
    std::map<int, std::string> files;
    for (int n = story::kFirstEntryScenario; n <= story::kLastEntryScenario; ++n)
        files[n] = "l0000\nn:ここ_\nzz2\n";
    EXPECT_TRUE(story::lintScenarios(files).empty()) << listed(story::lintScenarios(files));

    // A file no entry number or jump reaches; then a jump from scenario 3 reaches it,
    // but to a label it lacks; an entry number that does not ship.
    files[40] = "l0000\nn:よそ_\nzz2\n";
    std::vector<story::LintFinding> f = story::lintScenarios(files);
    ASSERT_EQ(f.size(), 1u) << listed(f);
    EXPECT_EQ(f[0].scenario, 40);
    EXPECT_NE(f[0].what.find("no entry number"), std::string::npos);

    files[3] = "l0000\nn:ここ_\np40,jj500\n";
    f = story::lintScenarios(files);
    ASSERT_EQ(f.size(), 1u) << listed(f);
    EXPECT_EQ(f[0].scenario, 3);
    EXPECT_EQ(f[0].line, 3);
    EXPECT_NE(f[0].what.find("label 500 of scenario 40"), std::string::npos);

    files.erase(17);
    f = story::lintScenarios(files);
    ASSERT_EQ(f.size(), 2u) << listed(f);
    EXPECT_TRUE(std::any_of(f.begin(), f.end(), [](const story::LintFinding& x) {
        return x.scenario == 17 && x.what.find("does not ship") != std::string::npos;
    }));
}

} // namespace
