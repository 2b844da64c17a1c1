// Carrying out the story interpreter's requests.
#include "story/story_requests.h"

#include "program/music_requests.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/message_box.h"

namespace story {

namespace {

// Passes on what the story code left in the story's Requests record, one kind after another, and
// then empties the record so that nothing is carried out twice.
constexpr int kTitleQuestion = 1;           // message 301
constexpr int kTitleYes = 900, kTitleNo = 901;
constexpr int kSelectNo = 2;                // the question opens on "No"

} // namespace

Context storyContext(Program& p) { return Context{p.settings, p.menu, p.random, p.folders.data}; }

void carryOutRequests(Program& p)
{
    Requests& r = p.story.requests;
    // Track 0 is a real request; a negative number means none, unlike message and command, where 0
    // means none.
    if (r.musicTrack >= 0)
        program::requestTrack(p, r.musicTrack);
    for (std::int16_t sound : r.sounds)
        program::playSoundEffect(p, sound);
    if (r.titleQuestion)
        ui::showQuestion(p, 0, 0, kTitleQuestion, kTitleYes, kTitleNo, kSelectNo);
    if (r.message != 0)
        program::postMessage(p, r.message);
    if (r.command != 0)
        program::postCommand(p, r.command, r.commandArg);
    if (r.repaint)
        program::setRepaint(p, app::kRepaint);
    if (r.saveSettings)
        program::setRepaint(p, app::kSaveSettings);
    // Cleared last, since each step above still reads it.
    r = Requests{};
}

} // namespace story
