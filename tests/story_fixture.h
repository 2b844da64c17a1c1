// Shared set-up of the story interpreter tests: a story state and a context over
// records of the test's own (settings, menu state, a seeded generator), scenario texts
// opened directly or written into a folder of the test's own, and a reader that plays
// pages, choices and effects the way the story screen will.
#pragma once

#include "program/menu_state.h"
#include "program/settings_state.h"
#include "program/story_state.h"
#include "story/context.h"
#include "story/interpreter.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace storytest {

struct StoryTest : ::testing::Test {
    app::Settings settings;
    menu::MenuState menu;
    std::mt19937 random{12345};
    story::StoryState s;
    story::Context c{settings, menu, random, {}};

    // Opens `text` as scenario 1 at label 0 and reads to the first stop; the scene and
    // the page state stay as the last play left them.
    story::Stop play(const std::string& text)
    {
        s.pageState = story::kPageInterpreting;
        story::openScenarioText(s, 1, text);
        EXPECT_TRUE(story::jumpToLabel(s, c, 0)) << text;
        return story::runInterpreter(s, c);
    }
    // A scenario of one line of statements after "l0000", ended by a pause.
    story::Stop playLine(const std::string& line) { return play("l0000\n" + line + "\nw1\n"); }

    std::int16_t reg(char name) const { return s.registers[std::size_t(name == '0' ? 0 : name - 'A' + 1)]; }

    // The page state goes back to interpreting (an effect or pause ran out) and reading
    // goes on.
    story::Stop resume()
    {
        s.pageState = story::kPageInterpreting;
        return story::runInterpreter(s, c);
    }
    // The open choice list is answered with choice k (0 the first) and reading goes on
    // at its label.
    story::Stop answerChoice(std::size_t k)
    {
        EXPECT_LT(k, s.choices.choices.size());
        int label = s.choices.choices[k].label;
        s.choices.choices.clear();
        s.pageState = story::kPageInterpreting;
        EXPECT_TRUE(story::jumpToLabel(s, c, label));
        return story::runInterpreter(s, c);
    }
    // The page's text is typed up to its end, or to a ":" (statements follow) or a "#".
    story::Stop typeText()
    {
        std::string_view t = story::textAhead(s);
        std::size_t stop = t.find_first_of(":#");
        if (stop != std::string_view::npos && t[stop] == '#') {
            story::finishLine(s);
        } else {
            story::takeText(s, stop == std::string_view::npos ? t.size() : stop + 1);
        }
        return resume();
    }
};

// A folder for scenario files, used as the context's data folder.
struct StoryFilesTest : StoryTest {
    TempFolder folder{"story"};
    StoryFilesTest() { c.dataDir = folder.path; }
    void writeScenario(int number, const std::string& text)
    {
        char name[16];
        std::snprintf(name, sizeof name, "ta%02d.dat", number);
        testing_files::writeFile(folder.path / name, text);
    }
};

} // namespace storytest
