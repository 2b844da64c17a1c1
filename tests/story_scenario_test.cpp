// The shipped scenarios read by the interpreter (the prologue ta06 to its first page and
// through both branches of its choice to the dressing room), and the interpreter's
// requests carried out on the program record.
#include "story_fixture.h"

#include "program/music_state.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "story/interpreter.h"
#include "story/story_requests.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using story::Stop;

constexpr int kPrologue = 6;

struct ShippedScenarioTest : storytest::StoryTest {
    ShippedScenarioTest() { c.dataDir = QX_DATA_DIR; }

    // Plays the open scenario the way the story screen does until it hands over, typing
    // every page whole, letting effects run out and answering the choice lists with
    // answer `choice` (0 the first). The texts typed are collected.
    Stop playThrough(int choice, std::vector<std::string>& pages)
    {
        Stop stop = story::runInterpreter(s, c);
        for (int step = 0; step < 1000 && stop == Stop::Waiting; ++step) {
            if (s.pageState == story::kPageTyping) {
                pages.emplace_back(story::textAhead(s));
                stop = typeText();
            } else if (s.pageState == story::kPageChoosing) {
                stop = answerChoice(std::size_t(choice));
            } else {
                stop = resume();
            }
        }
        return stop;
    }
};

TEST_F(ShippedScenarioTest, ThePrologueRunsToItsFirstPage)
{
    story::startStory(s, c, kPrologue);
    ASSERT_EQ(s.fault.message, 0);
    ASSERT_EQ(story::runInterpreter(s, c), Stop::Waiting);
    // It opens by fading in from black over the atelier, with its music and caption.
    EXPECT_EQ(s.pageState, story::kPageEffect);
    EXPECT_EQ(s.effect.kind, 2);
    EXPECT_EQ(s.effect.duration, 30);
    EXPECT_EQ(s.scene.background, 31);
    EXPECT_EQ(s.scene.speaker, 0);
    EXPECT_FALSE(s.scene.namePlateOn);
    EXPECT_TRUE(s.scene.textWindowOn);
    EXPECT_EQ(s.scene.caption, "序章　はじまりのアトリエ");
    EXPECT_EQ(s.requests.musicTrack, 6);
    EXPECT_EQ(s.requests.sounds, (std::vector<std::int16_t>{17}));
    ASSERT_EQ(resume(), Stop::Waiting);
    EXPECT_EQ(s.pageState, story::kPageTyping);
    EXPECT_EQ(story::textAhead(s), "春の朝。;商店街のはずれに、小さな仕立て屋がある。_");
    EXPECT_EQ(s.page.lineCount, 0);
}

TEST_F(ShippedScenarioTest, BothAnswersOfThePrologueLeadToTheDressingRoom)
{
    for (int choice : {0, 1}) {
        settings = app::Settings{};
        menu.currentCharacter = 3;
        std::vector<std::string> pages;
        story::startStory(s, c, kPrologue);
        ASSERT_EQ(playThrough(choice, pages), Stop::HandedOver) << "answer " << choice;
        EXPECT_EQ(s.requests.command, program::kCommandStoryToDressingRoom);
        EXPECT_EQ(s.fault.message, 0);
        // Hiyori's story and the story dressing room are open, and so are the save slots
        // of this scenario.
        EXPECT_EQ(menu.currentCharacter, 0);
        EXPECT_EQ(settings.storyMask1, 1 | 1 << (kPrologue - 1));
        EXPECT_EQ(settings.storyMask2, 1);
        EXPECT_EQ(s.savePoint.scenario, kPrologue);
        EXPECT_GE(pages.size(), 14u);
        for (const std::string& page : pages) {
            // Every page waits for the player and keeps within the five lines.
            ASSERT_FALSE(page.empty());
            EXPECT_EQ(page.back(), '_') << page;
            EXPECT_LE(std::count(page.begin(), page.end(), ';'), 4) << page;
        }
    }
}

TEST(StoryRequests, AreCarriedOutThroughTheProtocolAndCleared)
{
    auto program = std::make_unique<Program>();
    Program& p = *program;
    story::Context c = story::storyContext(p);
    EXPECT_EQ(&c.settings, &p.settings);
    EXPECT_EQ(&c.menu, &p.menu);
    EXPECT_EQ(&c.random, &p.random);

    story::Requests& r = p.story.requests;
    r.command = program::kCommandToMainMenu;
    r.message = story::kMissingLabelMessage;
    r.musicTrack = 7;
    r.repaint = true;
    story::carryOutRequests(p);
    EXPECT_EQ(p.shell.pendingCode, program::kCommandToMainMenu);
    EXPECT_EQ(p.shell.messageRequest, story::kMissingLabelMessage);
    EXPECT_EQ(app::musicTrackOf(p.music.word.load()), 7);
    EXPECT_TRUE(p.shell.repaintFlags & app::kRepaint);
    EXPECT_EQ(r.command, 0);
    EXPECT_EQ(r.message, 0);
    EXPECT_EQ(r.musicTrack, -1);

    // Without requests nothing changes.
    p.shell.pendingCode = 0;
    story::carryOutRequests(p);
    EXPECT_EQ(p.shell.pendingCode, 0);
    EXPECT_EQ(app::musicTrackOf(p.music.word.load()), 7);
}

} // namespace
