// Sub-mode 0, the story's dressing selection: the character judges the one garment
// worn, her affection is added, and the conversation scene shows her face and, after a
// click, her judgement topic by topic; the next click builds the figure or leaves.
#include "tryon_screen/tryon_parts.h"

#include "base/string_table.h"
#include "program/screen_protocol.h"
#include "raster/colour.h"
#include "raster/overlay_panel.h"
#include "raster/picture.h"
#include "raster/text.h"
#include "ui/layout.h"

#include <algorithm>
#include <cstdio>

namespace tryon_screen {

namespace {

// The expressions of the composition lines (line n - 1).
enum Expression : int { kNormal = 1, kSmile, kDelighted, kSurprised, kTroubled, kPouting, kShy, kSad };

constexpr int kFirstCharacterName = 1101;
constexpr int kAffectionLabel = 4, kExcitementLabel = 5, kPercentText = 6;
// The first is held against the judgement's own score, the second against the total with
// affection, and only after she has refused.
constexpr int kDelightedScore = 90, kAlmostTotal = 55;

const raster::Rect kTextWindow = {20, 600, 744, 148};
const raster::Rect kJudgementPanel = {676, 24, 328, 384};

// Fills the judgement, the two story fields, the affection and the total, then settles the verdict
// in build.state. Nothing is built here: kBuildRunning only means she agrees, and the later
// functions read it as that until beginBuild starts the real work.
void judge(Program& p)
{
    TryOnScreen& s = p.tryOn;
    s.judged = true;
    s.judgement = tryon::Judgement{};
    // 0 stands for nothing or several garments worn. The empty judgement set above then stays,
    // with its score counted as 0.
    int n = tryon::singleWornGarment(p.garments.mask);
    if (n != 0) {
        tryon::FitSession& f = s.fitting;
        f.store = &p.garments;
        f.textures = &p.materials.textures;
        f.dataDir = p.folders.data;
        f.message = 0;
        f.tried.fill(false);
        f.buildSerial = -1; // the build prepares its garments afresh
        tryon::JudgementMap map;
        tryon::RuleProgram rules;
        tryon::RuleError error;
        // The garment has to be prepared first, because the judging below reads the planes and
        // materials this leaves in the fitting workspace. A failure here does not set the fault
        // flag, so the scene goes on as if there were no garment to judge.
        if (!tryon::prepareGarment(f, n)) {
            if (f.message != 0)
                program::postMessage(p, f.message);
        } else if (tryon::loadJudgementMap(p.folders.data, s.character, map) != tryon::MapResult::Read) {
            s.judgement.fault = true;
            std::fprintf(stderr, "qx: %s cannot be used\n", tryon::judgementMapPath(p.folders.data, s.character).c_str());
        } else if (!tryon::loadRules(p.folders.data, s.character, rules, error)) {
            s.judgement.fault = true;
            s.judgement.error = error;
        } else {
            // This replaces the whole judgement, fault flag included, so the fault test has to
            // come after the chain to catch a fault raised by the judging itself as well.
            s.judgement = tryon::judgePreparedGarment(f.workspace->planes, f.workspace->materials, map, rules);
        }
        if (s.judgement.fault) {
            // A map that cannot be used has already printed its own line and leaves this text
            // empty. Only faults with a position in the rule file are printed here.
            if (s.judgement.error.what.size())
                std::fprintf(stderr, "qx: %s:%d:%d: %s\n", tryon::ruleFilePath(p.folders.data, s.character).c_str(),
                             s.judgement.error.line, s.judgement.error.column, s.judgement.error.what.c_str());
            program::postMessage(p, kJudgementFaultMessage);
        }
    }
    const tryon::RuleScores& sc = s.judgement.scores;
    p.story.lowestScore = std::int16_t(s.judgement.made ? sc.lowest : 0);
    p.story.weakestTopic = std::int16_t(s.judgement.made ? sc.weakestTopic : 0);
    // startTryOn keeps the character in 1..5, so the index is 0..4. Only the copy is held to
    // 0..100; the stored setting is not changed.
    s.affection = std::clamp<int>(p.settings.affection[s.character - 1], 0, 100);
    s.total = tryon::judgementTotal(s.affection, s.judgement.made ? sc.score : 0);
    s.build.state = s.total >= tryon::kAcceptedTotal ? tryon::kBuildRunning : tryon::kBuildNone;
}

// Picks the face as a line number counted from 1. The order of the tests matters: a fault also
// leaves no judgement made, so it has to be asked for first or she would look surprised instead of
// troubled.
int expressionNow(const TryOnScreen& s)
{
    if (s.conversation.step == 0)
        return kNormal;
    const tryon::Judgement& j = s.judgement;
    if (j.fault)
        return kTroubled;
    if (!j.made)
        return kSurprised;
    // With her agreement, a score of 92 gives the delighted face and one of 75 the smile.
    if (s.build.state == tryon::kBuildRunning)
        return j.scores.score >= kDelightedScore ? kDelighted : kSmile;
    // Reached only after a refusal: a total from 55 up to just below kAcceptedTotal pouts, while a
    // lower one lets the weakest topic decide.
    if (s.total >= kAlmostTotal)
        return kPouting;
    return j.scores.weakestTopic == 2 || j.scores.weakestTopic == 3 ? kShy : kSad;
}

// Works on its own copy, so the string table keeps its '@'. Only the first '@' is replaced, and a
// text without one comes back unchanged.
std::string withName(std::string text, const std::string& name)
{
    if (std::size_t at = text.find('@'); at != std::string::npos)
        text.replace(at, 1, name);
    return text;
}

// Asks in the same order as expressionNow, so that words and face agree; keep the two in step. The
// three faces of a refusal share one text.
std::string sayingNow(const Program& p)
{
    const TryOnScreen& s = p.tryOn;
    const std::string& name = base::text(p.strings, kFirstCharacterName + s.character - 1);
    if (s.conversation.step == 0)
        return withName(base::text(p.strings, kTalkLookText), name);
    if (s.judgement.fault)
        return base::text(p.strings, kTalkFault);
    if (!s.judgement.made)
        return base::text(p.strings, kTalkNoGarment);
    if (s.build.state == tryon::kBuildRunning)
        return base::text(p.strings, s.judgement.scores.score >= kDelightedScore ? kTalkDelighted : kTalkAccepted);
    return base::text(p.strings, kTalkRefused);
}

void drawBackdrop(Program& p)
{
    raster::Surface& screen = p.surfaces.screen;
    const int bg = p.dressing.background;
    char name[16];
    std::snprintf(name, sizeof name, "bw%02d.dat", bg + 1);
    // The plain colour goes down first and is the whole backdrop when the number is outside
    // 0..kNoBackground - 1. File names count from 1, so background 0 loads bw01.dat.
    raster::fillRect(screen, 0, 0, tryon::kViewWidth, tryon::kViewHeight,
                     raster::Colour(p.settings.tryOnBackground) & 0xFFFFFF);
    if (bg >= 0 && bg < tryon::kNoBackground)
        raster::loadPicture(p.folders.data / name, screen);
}

// Also drawn when nothing was judged; the topics and the score then show as 0.
void drawJudgement(Program& p)
{
    TryOnScreen& s = p.tryOn;
    raster::Surface& screen = p.surfaces.screen;
    const ui::ThemeColours& c = p.ui.theme;
    const raster::Rect r = kJudgementPanel;
    raster::drawOverlayPanel(p.surfaces, screen, r, c.panel);
    raster::drawText(p.fonts, screen, base::text(p.strings, kJudgementTitle), r.x + r.width / 2, r.y + 26, 5, 4,
                     c.emphasis);
    const tryon::RuleScores& sc = s.judgement.scores;
    // Six topics start at y 88 and end at 304; the 8 added below puts the closing rows at 312, 342
    // and 372, inside the panel's bottom edge at 408.
    int y = r.y + 64;
    for (int t = 0; t < tryon::kTopicCount; ++t, y += 36) {
        int v = s.judgement.made ? sc.topics[std::size_t(t)] : 0;
        raster::drawText(p.fonts, screen, base::text(p.strings, kFirstTopicName + t), r.x + 20, y, 4, 2, c.text);
        raster::fillRect(screen, r.x + 120, y - 7, 150, 14, raster::rgb(196, 184, 190));
        raster::Colour bar = v >= 70 ? raster::rgb(120, 200, 110) : v >= 40 ? raster::rgb(240, 190, 70)
                                                                           : raster::rgb(230, 90, 90);
        // The track is 150 pixels for a value of 100, so 64 fills 96 pixels. The width follows the
        // value unclamped and relies on topics of 0..100.
        raster::fillRect(screen, r.x + 120, y - 7, v * 150 / 100, 14, bar);
        raster::drawText(p.fonts, screen, std::to_string(v), r.x + r.width - 16, y, 6, 2, c.text);
    }
    const std::string& percent = base::text(p.strings, kPercentText);
    y += 8;
    raster::drawLine(screen, {r.x + 16, y - 18}, {r.x + r.width - 16, y - 18}, c.text);
    // Takes y by reference and moves it down 30 after each row, so the order of the calls is the
    // order on the screen.
    auto row = [&](int label, const std::string& value, raster::Colour colour) {
        raster::drawText(p.fonts, screen, base::text(p.strings, label), r.x + 20, y, 4, 2, colour);
        raster::drawText(p.fonts, screen, value, r.x + r.width - 16, y, 6, 2, colour);
        y += 30;
    };
    row(kAffectionLabel, std::to_string(s.affection), c.text);
    row(kExcitementLabel, std::to_string(s.judgement.made ? sc.score : 0) + percent, c.text);
    // The total against what she needs to agree.
    row(kScoreText, std::to_string(s.total) + " / " + std::to_string(tryon::kAcceptedTotal), c.emphasis);
}

// Paints from back to front straight into the screen surface. tryOnPaint does nothing in this
// sub-mode, so a change of step shows only after another call.
void drawScene(Program& p)
{
    TryOnScreen& s = p.tryOn;
    raster::Surface& screen = p.surfaces.screen;
    drawBackdrop(p);
    int e = expressionNow(s);
    // Without composition lines the check fails for every expression and the character is left
    // out.
    if (e >= 1 && e <= int(s.conversation.lines.size()))
        raster::composeLine(p.surfaces, s.conversation.sheets, p.folders.data, s.conversation.lines[std::size_t(e - 1)]);
    if (s.conversation.step == 1)
        drawJudgement(p);
    const ui::ThemeColours& c = p.ui.theme;
    raster::Rect w = kTextWindow;
    raster::drawOverlayPanel(p.surfaces, screen, w, c.panel);
    const std::string& name = base::text(p.strings, kFirstCharacterName + s.character - 1);
    raster::drawText(p.fonts, screen, name, w.x + 24, w.y + 26, 4, 3, c.emphasis);
    raster::drawText(p.fonts, screen, sayingNow(p), w.x + 24, w.y + 70, 4, 3, c.text);
    raster::drawText(p.fonts, screen, base::text(p.strings, kTalkClick), w.x + w.width - 20, w.y + w.height - 18, 6,
                     1, c.emphasis);
    program::setRepaint(p, app::kRepaint);
}

} // namespace

void startConversation(Program& p)
{
    TryOnScreen& s = p.tryOn;
    judge(p);
    s.conversation.step = 0;
    // Lines of an earlier visit must go before the load, since empty lines are how drawScene knows
    // there is no character to draw.
    s.conversation.lines.clear();
    ui::loadLayout(p, kConversationLayout);
    ui::setExtraText(p, kTalkBack, base::text(p.strings, kAbandonCaption));
    // The character's sheet is composition file 11 + her number from 0; a missing file
    // draws no character, the rest of the scene stays.
    raster::loadCompositionFile(p.folders.data, s.character - 1 + 11, s.conversation.lines, s.conversation.sheets);
    drawScene(p);
}

// Called by the next button and by a press of button 1 outside the buttons. The first call reveals
// the judgement, the second acts on the verdict that judge left in build.state.
void advanceConversation(Program& p)
{
    TryOnScreen& s = p.tryOn;
    if (s.conversation.step == 0) {
        s.conversation.step = 1;
        drawScene(p);
    } else if (s.build.state == tryon::kBuildRunning) {
        beginBuild(p);
    } else {
        refuseTryOn(p);
    }
}

} // namespace tryon_screen
