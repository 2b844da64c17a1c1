// Leaving the try-on: on to the story with the scenario that follows the game mode, back
// to the dressing room when abandoned, to the refusal scene when she said no; the story's
// own try-on always goes back to the story that asked for it.
#include "tryon_screen/tryon_parts.h"

#include "program/screen_protocol.h"
#include "raster/surface.h"

namespace tryon_screen {

namespace {

constexpr int kRefusalScenario = 7, kStoryScenario = 8, kPrivateScenario = 16, kPartyScenario = 18;
constexpr int kPerfectScore = 99; // a score above this is the try-on result 2

void release(Program& p)
{
    tryon::releaseBuild(p.tryOn.build);
    p.tryOn.build.state = tryon::kBuildNone;
}

} // namespace

void leaveTryOn(Program& p)
{
    TryOnScreen& s = p.tryOn;
    if (s.build.figure.pose == 2)
        showView(p, s.build.partyMask != 0 ? 0 : 2);
    // The picture stays behind the next screen.
    raster::blockCopy(p.surfaces.workA, 0, 0, tryon::kViewWidth, tryon::kViewHeight, p.surfaces.screen, 0, 0);
    p.story.tryOnResult = std::int16_t(s.judged && s.judgement.scores.score > kPerfectScore ? 2 : 1);
    release(p);
    if (forStory(p)) {
        program::postCommand(p, program::kCommandStartStory, story::kStartTryOnSucceeded);
        return;
    }
    switch (p.shell.gameSubMode) {
    case app::kSubModeStory: program::postCommand(p, program::kCommandStartStory, kStoryScenario); break;
    case app::kSubModePrivate: program::postCommand(p, program::kCommandStartStory, kPrivateScenario); break;
    case app::kSubModeParty: program::postCommand(p, program::kCommandStartStory, kPartyScenario); break;
    default: program::postCommand(p, program::kCommandTryOnToDressingRoom, 0); break;
    }
}

void abandonTryOn(Program& p)
{
    release(p);
    if (inParty(p))
        p.tryOn.rememberedParty = 0;
    if (forStory(p))
        program::postCommand(p, program::kCommandStartStory, story::kStartTryOnAbandoned);
    else
        program::postCommand(p, program::kCommandTryOnToDressingRoom, 0);
}

void refuseTryOn(Program& p)
{
    release(p);
    p.story.tryOnResult = 0;
    if (forStory(p))
        program::postCommand(p, program::kCommandStartStory, story::kStartTryOnAbandoned);
    else
        program::postCommand(p, program::kCommandStartStory, kRefusalScenario);
}

} // namespace tryon_screen
