// The shipped story played through the interpreter as the story screen and the try-on
// would: every scenario with each answer to its choices, the try-on coming back both
// ways, the endings by affection and points, the reaction scenes by topic, and the
// unlocks the whole story opens step by step.
#include "story_fixture.h"

#include "program/screen_protocol.h"
#include "story/interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using story::Stop;

struct Played {
    Stop stop = Stop::Closed;
    int command = 0;               // the pending command of the last hand-over
    std::vector<std::string> pages;
    std::set<int> labels;          // labels read on the way
    int tryOns = 0;                // hand-overs to the story's try-on
};

struct RoutesTest : storytest::StoryTest {
    RoutesTest() { c.dataDir = QX_DATA_DIR; }

    // Plays until the scenario hands over; choice lists are answered with `choice`
    // (the last one when there are fewer).
    Stop playToStop(int choice, Played& out)
    {
        Stop stop = story::runInterpreter(s, c);
        for (int step = 0; step < 2000 && stop == Stop::Waiting; ++step) {
            out.labels.insert(s.lastLabel);
            if (s.pageState == story::kPageTyping) {
                out.pages.emplace_back(story::textAhead(s));
                stop = typeText();
            } else if (s.pageState == story::kPageChoosing) {
                EXPECT_FALSE(s.choices.choices.empty());
                stop = answerChoice(std::min<std::size_t>(std::size_t(choice), s.choices.choices.size() - 1));
            } else {
                stop = resume();
            }
        }
        out.labels.insert(s.lastLabel);
        out.command = s.requests.command;
        return stop;
    }

    // Plays scenario `n` to its end, following the story's own hand-overs: the story's
    // try-on comes back abandoned `abandons` times, then with the figure shown and the
    // judgement's lowest score `score`; the interlude's "continue" reads on at its label.
    Played playScenario(int n, int choice, int abandons = 0, int score = 100, int topic = 0)
    {
        Played out;
        story::startStory(s, c, n);
        for (int round = 0; round < 12; ++round) {
            out.stop = playToStop(choice, out);
            if (out.stop != Stop::HandedOver)
                break;
            if (out.command == program::kCommandStoryToDressingRoom && s.tryOn.active) {
                ++out.tryOns;
                bool abandon = abandons > 0;
                abandons -= abandon ? 1 : 0;
                s.lowestScore = std::int16_t(score);
                s.weakestTopic = std::int16_t(topic);
                s.requests = {};
                story::startStory(s, c, abandon ? story::kStartTryOnAbandoned : story::kStartTryOnSucceeded);
                continue;
            }
            if (out.command == program::kCommandToInterlude && menu.afterStoryAction == 1) {
                menu.afterStoryAction = 0;
                s.requests = {};
                story::startStory(s, c, story::kStartFromSavePoint);
                continue;
            }
            break;
        }
        return out;
    }
};

bool isEnding(int command)
{
    return command == program::kCommandToInterlude || command == program::kCommandStoryToDressingRoom ||
           command == program::kCommandStartEditor;
}

std::vector<int> shippedNumbers()
{
    std::vector<int> out;
    for (int n = 1; n <= 99; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "ta%02d.dat", n);
        if (std::filesystem::exists(std::filesystem::path(QX_DATA_DIR) / name))
            out.push_back(n);
    }
    return out;
}

TEST_F(RoutesTest, EveryScenarioEndsWithEachAnswerAndEachWayBackFromTheTryOn)
{
    std::vector<int> numbers = shippedNumbers();
    ASSERT_GE(numbers.size(), 18u);
    for (int n : numbers)
        for (int character = 0; character < 5; ++character)
            for (int choice : {0, 1})
                for (int abandons : {0, 1}) {
                    settings = app::Settings{};
                    menu = menu::MenuState{};
                    menu.currentCharacter = std::int16_t(character);
                    s = story::StoryState{};
                    Played p = playScenario(n, choice, abandons);
                    std::string where = "ta" + std::to_string(n) + " character " + std::to_string(character) +
                                        " answer " + std::to_string(choice) + " abandons " +
                                        std::to_string(abandons);
                    EXPECT_EQ(s.fault.message, 0) << where << " line " << s.fault.line;
                    ASSERT_EQ(p.stop, Stop::HandedOver) << where;
                    EXPECT_TRUE(isEnding(p.command)) << where << " command " << p.command;
                    ASSERT_FALSE(p.pages.empty()) << where;
                    for (const std::string& page : p.pages) {
                        ASSERT_FALSE(page.empty()) << where;
                        EXPECT_TRUE(page.back() == '_' || page.back() == '|') << where << ": " << page;
                    }
                }
}

TEST_F(RoutesTest, EachRouteSendsBothCommissionsToTheTryOnAndEndsByAffectionAndPoints)
{
    for (int route = 1; route <= 5; ++route) {
        // Best garments and enough points: the best ending.
        settings = app::Settings{};
        settings.points = 5000;
        s = story::StoryState{};
        Played best = playScenario(route, 0, 0, 100);
        EXPECT_EQ(best.tryOns, 2) << route;
        EXPECT_TRUE(best.labels.count(1000)) << route;
        EXPECT_EQ(best.command, program::kCommandToInterlude) << route;
        EXPECT_EQ(menu.currentCharacter, route - 1);
        EXPECT_GE(settings.affection[std::size_t(route - 1)], 60) << route;

        // Poor garments and no points: the ordinary ending, less affection; the first
        // try-on abandoned and taken up again.
        settings = app::Settings{};
        s = story::StoryState{};
        Played ordinary = playScenario(route, 1, 1, 10);
        EXPECT_EQ(ordinary.tryOns, 3) << route;
        EXPECT_FALSE(ordinary.labels.count(1000)) << route;
        EXPECT_TRUE(ordinary.labels.count(950)) << route;
        EXPECT_LT(settings.affection[std::size_t(route - 1)], 60) << route;
        EXPECT_EQ(settings.points, 250) << route;
    }
}

TEST_F(RoutesTest, AnInterruptedCommissionGoesOnAfterTheInterlude)
{
    // Stopping at the first commission ("また今度") shows the interlude, whose
    // "continue" brings the visitor back and sends the commission to the try-on again.
    settings = app::Settings{};
    s = story::StoryState{};
    Played p = playScenario(1, 1, 1, 100);
    EXPECT_EQ(std::count(p.pages.begin(), p.pages.end(), "こんにちは！　続き、お願いしに来ました！_"), 1);
    EXPECT_EQ(p.tryOns, 3);
    EXPECT_EQ(s.fault.message, 0);
}

TEST_F(RoutesTest, ReactionScenesNameTheTopicInEachCharactersOwnWords)
{
    for (int scenario : {7, 8})
        for (int character = 0; character < 5; ++character) {
            std::set<std::string> said;
            for (int topic = 0; topic <= 6; ++topic) {
                settings = app::Settings{};
                menu.currentCharacter = std::int16_t(character);
                s = story::StoryState{};
                s.weakestTopic = std::int16_t(topic);
                s.lowestScore = 20;
                s.tryOnResult = 1;
                Played p = playScenario(scenario, 0);
                ASSERT_EQ(p.stop, Stop::HandedOver);
                EXPECT_EQ(s.scene.sheet, character + 1);
                std::string all;
                for (const std::string& page : p.pages)
                    all += page;
                said.insert(all);
            }
            // Topic 0 (no judgement) has words of its own in the refusal; the reaction
            // uses the plain praise then, and for topic 6 its last line.
            EXPECT_EQ(said.size(), 7u) << "ta0" << scenario << " character " << character;
        }
}

TEST_F(RoutesTest, AFarOffGarmentIsRefusedMoreFirmly)
{
    for (int character = 0; character < 5; ++character) {
        std::vector<std::size_t> pages;
        for (int score : {10, 20}) {
            settings = app::Settings{};
            menu.currentCharacter = std::int16_t(character);
            s = story::StoryState{};
            s.weakestTopic = 5;
            s.lowestScore = std::int16_t(score);
            Played p = playScenario(7, 0);
            EXPECT_EQ(p.command, program::kCommandStoryToDressingRoom);
            pages.push_back(p.pages.size());
        }
        // One more page below a lowest sub-score of 20.
        EXPECT_EQ(pages[0], pages[1] + 1) << character;
    }
}

TEST_F(RoutesTest, APerfectGarmentIsPraisedAndRewarded)
{
    struct Case {
        int result, score, points, affection;
    };
    // A perfect judgement (try-on result 2) and a good one.
    const Case cases[] = {{2, 100, 100, 10}, {1, 80, 50, 5}};
    for (int character = 0; character < 5; ++character) {
        std::vector<std::vector<std::string>> said;
        for (const Case& k : cases) {
            settings = app::Settings{};
            menu.currentCharacter = std::int16_t(character);
            s = story::StoryState{};
            s.tryOnResult = std::int16_t(k.result);
            s.lowestScore = std::int16_t(k.score);
            said.push_back(playScenario(8, 0).pages);
            EXPECT_EQ(settings.points, k.points) << character;
            EXPECT_EQ(settings.affection[std::size_t(character)], k.affection) << character;
        }
        EXPECT_NE(said[0], said[1]) << character;
    }
}

TEST_F(RoutesTest, TheWholeStoryOpensEverythingStepByStep)
{
    // From a reset progress file: the prologue, then each route in turn.
    settings = app::Settings{};
    settings.storyMask1 = settings.storyMask2 = settings.privateMask1 = settings.privateMask2 = 0;
    settings.makeupMask = settings.accessoryMask = settings.backgroundMask = settings.lightingMask = 0;
    settings.progressFlags = 0;
    s = story::StoryState{};
    playScenario(6, 0);
    EXPECT_EQ(settings.storyMask1, 1 | 1 << 5);
    EXPECT_EQ(settings.storyMask2, 1);
    EXPECT_EQ(settings.privateMask1, 0);
    for (int route = 1; route <= 5; ++route) {
        // Each route is open before it is played, and opens the next one.
        EXPECT_TRUE((settings.storyMask1 >> (route - 1)) & 1) << route;
        EXPECT_TRUE((settings.storyMask2 >> (route - 1)) & 1) << route;
        EXPECT_EQ(settings.progressFlags & 2, 0) << route;
        s = story::StoryState{};
        playScenario(route, 0);
        EXPECT_TRUE((settings.privateMask1 >> (route - 1)) & 1) << route;
        EXPECT_TRUE((settings.privateMask2 >> (route - 1)) & 1) << route;
        if (route == 2) {
            EXPECT_EQ(settings.makeupMask, 255);
        }
        if (route == 4) {
            EXPECT_EQ(settings.accessoryMask, 2047);
        }
    }
    EXPECT_EQ(settings.storyMask1, 63);
    EXPECT_EQ(settings.storyMask2, 31);
    EXPECT_EQ(settings.privateMask1, 31);
    EXPECT_EQ(settings.privateMask2, 31);
    EXPECT_EQ(settings.makeupMask, 255);
    EXPECT_EQ(settings.accessoryMask, 2047);
    EXPECT_EQ(settings.backgroundMask, 4095);
    EXPECT_EQ(settings.lightingMask, 4095);
    EXPECT_EQ(settings.progressFlags, 2); // the story is cleared: party play

    // The first private play opens the dressing room directly from then on.
    s = story::StoryState{};
    playScenario(9, 0);
    EXPECT_EQ(settings.progressFlags, 2 | 4);
}

} // namespace
