// Shared set-up of the story screen tests: the program with the generated data, fonts,
// the parts picture and every screen registered, story mode started on a scenario text
// of the test's own, and input through the frame loop's routing.
#pragma once

#include "app/screen_registry.h"
#include "app/shell.h"
#include "platform/virtual_keys.h"
#include "program_fixture.h"
#include "story/interpreter.h"
#include "story/story_screen.h"

#include <string>

namespace storyscreentest {

using namespace platform::keys;

inline programtest::Options storyOptions()
{
    programtest::Options o;
    o.user = true;
    o.theme = 0;
    return o;
}

struct StoryScreenTest : programtest::ProgramTest {
    StoryScreenTest() : ProgramTest(storyOptions()) {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openFonts());
        app::registerScreens(p.screens);
        p.settings.surname = "星川";
        p.settings.givenName = "ゆう";
        p.settings.fullName = "星川ゆう";
    }

    // Story mode on `text` (which starts with "l0000"), read from its first line.
    void startOn(const std::string& text, int speed = 0)
    {
        p.settings.storySetting1 = std::int16_t(speed);
        story::startStoryMode(p, 6);
        story::openScenarioText(p.story, 6, text);
        story::Context c{p.settings, p.menu, p.random, p.folders.data};
        ASSERT_TRUE(story::jumpToLabel(p.story, c, 0));
        p.story.pageState = story::kPageInterpreting;
        p.story.fault = {};
        p.shell.pendingCode = 0;
        p.shell.messageRequest = 0;
        p.shell.messageBoxState = 0;
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            app::tick(p);
    }
    // Ticks until the page state is `state`; the ticks it took, or -1 after `limit`.
    int ticksUntil(int state, int limit = 400)
    {
        for (int i = 1; i <= limit; ++i) {
            app::tick(p);
            if (p.story.pageState == state)
                return i;
        }
        return -1;
    }
    void send(platform::EventKind kind, int x, int y, int button, int vk)
    {
        platform::Event e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        e.vk = vk;
        app::handleEvent(p, e);
    }
    void keyUp(int vk) { send(platform::EventKind::KeyUp, 0, 0, 0, vk); }
    void keyDown(int vk) { send(platform::EventKind::KeyDown, 0, 0, 0, vk); }
    // The first key-up after a sub-mode change is only recorded.
    void keyUpSeen(int vk)
    {
        p.story.firstKeySeen = true;
        keyUp(vk);
    }
    void mouse(platform::EventKind kind, int x, int y, int button) { send(kind, x, y, button, 0); }
    void click(int x, int y, int button = 1)
    {
        mouse(platform::EventKind::MouseDown, x, y, button);
        mouse(platform::EventKind::MouseUp, x, y, button);
    }
    const std::string& line(int i) const { return p.story.page.lines[std::size_t(i)]; }

    // Mean luminance of the back buffer after a paint.
    double luminance()
    {
        app::paint(p);
        const raster::Surface& b = p.surfaces.back;
        double sum = 0;
        for (int y = 0; y < b.height; y += 4)
            for (int x = 0; x < b.width; x += 4) {
                raster::Colour c = raster::pixelAt(b, x, y);
                sum += 0.299 * raster::red(c) + 0.587 * raster::green(c) + 0.114 * raster::blue(c);
            }
        return sum / ((b.height / 4) * (b.width / 4));
    }
};

} // namespace storyscreentest
