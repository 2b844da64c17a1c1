// Screen 4, the makeup screen (layout 7): its start (fresh, or back from the colour
// picker or the file browser), the region and curve controls, the region commands, the
// face preview, the colour strip and the curve graph, finish and cancel.
#include "wardrobe_screens/makeup_screen.h"

#include "base/string_table.h"
#include "files/makeup_file.h"
#include "program/browser_request.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/colour.h"
#include "raster/text.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/submenu.h"
#include "wardrobe_screens/button_face.h"
#include "wardrobe_screens/face_preview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace wardrobe_screens {

namespace {

// Button numbers of the layout. The region, channel, kind, copy and swap runs must stay
// consecutive, since makeupCommand subtracts the first number of a run to get an index; kCopy to
// kRelease must also stay in step with their four caption texts.
enum MakeupButton : int {
    kFirstRegion = 1, // 1..8
    kPickColour = 9,
    kHueBase = 10,
    kHueRange = 11,
    kLuminance = 12, // two thumbs: upper (left click), lower (right click)
    kSaturation = 13,
    kFirstChannel = 14, // 14..16 hue, luminance, saturation curve
    kFirstKind = 17,    // 17..21 curve kinds 1..5
    kDegree = 22,
    kDegree2 = 23,
    kCentre = 24,       // the graph: a pad of the centre
    kCopy = 25,
    kSwap = 26,
    kReset = 27,
    kRelease = 28,
    kLoad = 29,
    kSave = 30,
    kHelp = 31,
    kFinish = 32,
    kCancel = 33,
    kFirstCopyTarget = 34, // 34..41
    kFirstSwapTarget = 42, // 42..49
};

// Radio groups for ui::selectRadio: the region, the curve being edited and that curve's kind.
constexpr int kRegionRadio = 1, kChannelRadio = 2, kKindRadio = 3;
constexpr int kFirstRegionCaption = 1211;
constexpr int kReleasedText = 3506;  // "@（なし）"
constexpr int kCentreLabel = 3507;   // "中心"
constexpr int kLimitsHint = 3508;    // the two-thumb sliders' use
constexpr int kPickText = 3509, kFirstKindText = 3510, kFirstChannelText = 3515;
constexpr int kHueRangeText = 3518, kDegreeText = 3519, kDegree2Text = 3520, kCurveTitle = 3521;
constexpr int kRegionsTitle = 3522, kFirstRegionCommandText = 3523; // copy, swap, reset, release
constexpr int kCopyToText = 3527, kSwapWithText = 3528;
constexpr int kMissingLayoutMessage = 75;
// The record holds -240..240 and the slider 0..480, so a range of 60 stands at 300.
constexpr int kHueRangeOffset = 240; // the range slider's 0 is -240
// Degrees of -5..5 are shown as 0..10, so degree 2 stands at 7.
constexpr int kDegreeOffset = 5;

// Pictures the screen draws.
constexpr int kFaceX = 98, kFaceY = 66;
constexpr int kStripX = 596, kStripY = 42, kStripWidth = 392, kStripHeight = 28;
constexpr int kCentreTextColumn = 57, kCentreTextRow = 45;
constexpr int kHintColumn = 38, kHintRow = 20;
constexpr raster::Colour kFaceGround = raster::rgb(238, 232, 236); // behind the face
constexpr raster::Colour kGraphGround = raster::rgb(252, 250, 246);
constexpr raster::Colour kGraphGrid = raster::rgb(226, 220, 214);
constexpr raster::Colour kGraphLine = raster::rgb(196, 60, 110);
constexpr raster::Colour kGraphEdge = raster::rgb(120, 96, 110);

MakeupScreen& screen(Program& p) { return p.makeupScreen; }
wardrobe::MakeupSet& working(Program& p) { return p.dressing.workingMakeup; }
// A reference into the working set at the selected region: writing through it edits the makeup,
// and a later call follows a change of region. It relies on region being a valid index, which
// startMakeupScreen ensures by clamping.
wardrobe::MakeupRecord& record(Program& p) { return working(p)[std::size_t(screen(p).region)]; }
int character(Program& p) { return std::clamp<int>(p.menu.currentCharacter, 0, 4) + 1; }

// Returns a reference, so callers edit the record's curve in place; any channel other than 0 and 1
// means saturation.
wardrobe::MakeupCurve& curve(wardrobe::MakeupRecord& r, int channel)
{
    return channel == 0 ? r.hueCurve : channel == 1 ? r.lumCurve : r.satCurve;
}

// Compares the regions in their encoded form, so only what the encoding keeps counts as a
// difference. The answer decides dressing.makeupChanged.
bool sameSet(const wardrobe::MakeupSet& a, const wardrobe::MakeupSet& b)
{
    for (int r = 0; r < wardrobe::kMakeupRegions; ++r) {
        std::uint8_t x[wardrobe::kMakeupRecordBytes], y[wardrobe::kMakeupRecordBytes];
        wardrobe::encodeMakeupRecord(a[std::size_t(r)], x);
        wardrobe::encodeMakeupRecord(b[std::size_t(r)], y);
        if (std::memcmp(x, y, sizeof x) != 0)
            return false;
    }
    return true;
}

// The current character's default makeup, which is what "unchanged" is measured against and what a
// reset goes back to. The defaults are read on first use and kept in the screen state.
const wardrobe::MakeupSet& own(Program& p)
{
    MakeupScreen& s = screen(p);
    if (!s.castRead) {
        // Set before the read, so a failing file is reported once and not read again at every
        // call.
        s.castRead = true;
        std::string error;
        if (!wardrobe::readMakeupDefaults(p.folders.data / "makeup_defaults.txt", s.cast, error))
            std::fprintf(stderr, "qx: %s\n", error.c_str());
    }
    return s.cast[std::size_t(character(p) - 1)];
}

FaceFigure figureOf(Program& p)
{
    FaceFigure f;
    f.accessories = p.dressing.accessories;
    // Keeps the bits of base garments 1..12; the layer conditions take garment n from bit n - 1.
    f.wornGarments = p.garments.mask & 0xFFF;
    f.expression = p.dressing.expression;
    f.overlays = p.dressing.faceOverlays & 7;
    f.ground = kFaceGround;
    return f;
}

// ---- Pictures ----------------------------------------------------------------------

void drawFacePicture(Program& p)
{
    MakeupScreen& s = screen(p);
    // Lays the face again with the present makeup; facePicture is resized by drawFace and comes
    // back as plain ground when the layers could not be read.
    drawFace(s.face, figureOf(p), working(p), s.facePicture);
    raster::Surface& target = p.surfaces.screen;
    for (int y = 0; y < s.facePicture.height; ++y)
        for (int x = 0; x < s.facePicture.width; ++x)
            raster::setPixelAt(target, kFaceX + x, kFaceY + y,
                               s.facePicture.pixels[std::size_t(y) * std::size_t(s.facePicture.width) + std::size_t(x)]);
}

// The region's colours from level 0 to 255, left to right.
void drawColourStrip(Program& p)
{
    const wardrobe::MakeupRecord& r = record(p);
    raster::Surface& target = p.surfaces.screen;
    for (int x = 0; x < kStripWidth; ++x) {
        // Column 0 shows level 0 and column 391 exactly level 255; column 196 shows 196 * 255 /
        // 391 = 127.
        const raster::Colour c = wardrobe::makeupColour(x * 255 / (kStripWidth - 1), r);
        for (int y = 0; y < kStripHeight; ++y)
            raster::setPixelAt(target, kStripX + x, kStripY + y, c);
    }
    // The frame lies one pixel outside the strip, so it hides neither end of the levels.
    raster::frameRect(target, {kStripX - 1, kStripY - 1, kStripWidth + 2, kStripHeight + 2}, kGraphEdge);
}

// The curve being edited on the centre pad's face: level across, output upwards.
void drawGraph(Program& p)
{
    if (!ui::isButton(p.ui, kCentre))
        return;
    const ui::Button& b = p.ui.buttons[kCentre];
    const raster::Rect f = ui::buttonRect(b);
    raster::Surface& faces = p.surfaces.faces;
    raster::fillRect(faces, b.faceX, b.faceY, f.width, f.height, kGraphGround);
    // Nine lines each way cut the graph into tenths, matching the 0..10 steps of the curve's
    // centre.
    for (int k = 1; k < 10; ++k) {
        raster::drawLine(faces, {b.faceX + k * (f.width - 1) / 10, b.faceY},
                         {b.faceX + k * (f.width - 1) / 10, b.faceY + f.height - 1}, kGraphGrid);
        raster::drawLine(faces, {b.faceX, b.faceY + k * (f.height - 1) / 10},
                         {b.faceX + f.width - 1, b.faceY + k * (f.height - 1) / 10}, kGraphGrid);
    }
    const wardrobe::MakeupCurve& c = curve(record(p), screen(p).channel);
    raster::Point last{};
    for (int x = 0; x < f.width; ++x) {
        const int out = wardrobe::toneCurve(x * 255 / (f.width - 1), c);
        // Surface rows count downwards, so output 0 lands on the bottom row and 255 on the top
        // one.
        const raster::Point now{b.faceX + x, b.faceY + (f.height - 1) - out * (f.height - 1) / 255};
        // The first column has no earlier point to join. Each piece is drawn a second time one row
        // lower to make the line two pixels thick.
        if (x > 0) {
            raster::drawLine(faces, last, now, kGraphLine);
            raster::drawLine(faces, {last.x, last.y + 1}, {now.x, now.y + 1}, kGraphLine);
        }
        last = now;
    }
    // Drawn last, so the border covers the curve where it touches the edges.
    raster::frameRect(faces, {b.faceX, b.faceY, f.width, f.height}, kGraphEdge);
}

// The slider tracks on their faces: the hue circle, the range around the base, grey
// to white for the luminance, grey to the region's full colour for the saturation, and
// plain grooves for the degrees.
void drawTrack(Program& p, int b)
{
    if (!ui::isButton(p.ui, b))
        return;
    const ui::Button& button = p.ui.buttons[b];
    const raster::Rect f = ui::buttonRect(button);
    const wardrobe::MakeupRecord& r = record(p);
    for (int x = 0; x < f.width; ++x) {
        // Maps the columns to 0..255 whatever the width; a track one pixel wide takes 0 instead of
        // dividing by zero.
        const int t = f.width > 1 ? x * 255 / (f.width - 1) : 0;
        raster::Colour c;
        switch (b) {
        case kHueBase: c = raster::hlsToRgb(t * raster::kHlsMax / 255, 150, 200); break;
        // Runs from 240 below the base hue to 240 above it. C++ keeps the sign in %, so 241 is
        // added and the remainder taken again: base 10 at the left end gives -230, which wraps to
        // 11.
        case kHueRange: c = raster::hlsToRgb(((r.hueBase + (t * 480 / 255 - 240)) % 241 + 241) % 241, 150, 200); break;
        case kLuminance: c = raster::rgb(t, t, t); break;
        case kSaturation: c = raster::hlsToRgb(r.hueBase, 120, t * raster::kHlsMax / 255); break;
        default: c = raster::rgb(226, 220, 224); break;
        }
        for (int y = 0; y < f.height; ++y) {
            const bool edge = y == 0 || y == f.height - 1 || x == 0 || x == f.width - 1;
            raster::setPixelAt(p.surfaces.faces, button.faceX + x, button.faceY + y, edge ? kGraphEdge : c);
        }
    }
}

// Texts drawn beside the controls: the centre under the graph and the sliders' use.
void drawTexts(Program& p)
{
    const wardrobe::MakeupCurve& c = curve(record(p), screen(p).channel);
    raster::Surface& target = p.surfaces.screen;
    const int x = 12 * kCentreTextColumn + 8, y = 12 * kCentreTextRow;
    // Wipes the previous centre text, or new digits would be drawn over the old ones. The fill
    // colour is sampled four pixels left of the box, which this fill does not touch, so it matches
    // the surroundings.
    raster::fillRect(target, x, y, 12 * 24, 24, raster::pixelAt(target, x - 4, y + 12));
    ui::drawTextAtCell(p, target, base::text(p.strings, kCentreLabel) + "  " + curveCentreText(c.centreX, c.centreY),
                       kCentreTextColumn, kCentreTextRow, 0, 2, 4, 1, p.ui.theme.text);
    ui::drawTextAtCell(p, target, base::text(p.strings, kLimitsHint), kHintColumn, kHintRow, 0, 1, 4, 1,
                       p.ui.theme.hint);
}

// ---- Controls ----------------------------------------------------------------------

void refreshControls(Program& p)
{
    // Puts the working makeup into the buttons; valueChanged does the reverse, so the offsets and
    // the order of value1 and value2 must agree in both.
    MakeupScreen& s = screen(p);
    const wardrobe::MakeupRecord& r = record(p);
    for (int k = 0; k < wardrobe::kMakeupRegions; ++k) {
        const std::string& name = base::text(p.strings, kFirstRegionCaption + k);
        ui::setExtraText(p, kFirstRegion + k,
                         working(p)[std::size_t(k)].enabled ? name
                                                            : ui::makeDisplayText(base::text(p.strings, kReleasedText), name));
        // Copying a region to itself or swapping it with itself would do nothing, so its own
        // target is disabled.
        ui::enableButton(p, kFirstCopyTarget + k, k != s.region);
        ui::enableButton(p, kFirstSwapTarget + k, k != s.region);
        ui::setExtraText(p, kFirstCopyTarget + k, ui::makeDisplayText(base::text(p.strings, kCopyToText), name));
        ui::setExtraText(p, kFirstSwapTarget + k, ui::makeDisplayText(base::text(p.strings, kSwapWithText), name));
    }
    ui::selectRadio(p, kRegionRadio, kFirstRegion + s.region);
    ui::selectRadio(p, kChannelRadio, kFirstChannel + s.channel);
    const wardrobe::MakeupCurve& c = curve(record(p), s.channel);
    // A kind outside 1..5 passes 0, which is none of the kind buttons.
    ui::selectRadio(p, kKindRadio, c.kind >= 1 && c.kind <= 5 ? kFirstKind + c.kind - 1 : 0);
    ui::setButtonValues(p, kHueBase, r.hueBase, 0);
    ui::setButtonValues(p, kHueRange, std::clamp(r.hueRange + kHueRangeOffset, 0, 2 * kHueRangeOffset), 0);
    ui::setButtonValues(p, kLuminance, r.lumUpper, r.lumLower);
    ui::setButtonValues(p, kSaturation, r.satUpper, r.satLower);
    ui::setButtonValues(p, kDegree, c.degree + kDegreeOffset, 0);
    ui::setButtonValues(p, kDegree2, c.degree2 + kDegreeOffset, 0);
    // The pad's second value grows downwards while centreY grows upwards, as in the graph: centreY
    // 3 is stored as 7, and valueChanged turns 7 back into 3.
    ui::setButtonValues(p, kCentre, c.centreX, 10 - c.centreY);
    // The second degree is the crank's alone; the steps use only the first.
    ui::enableButton(p, kDegree2, c.kind == wardrobe::kCurveCrank);
    ui::enableButton(p, kRelease, r.enabled != 0);
    ui::enableButton(p, kSave, true);
    // Comes after the enabling and disabling above, so that the grid is built from the final state
    // of the buttons.
    ui::rebuildHitGrid(p, false);
}

// Redraws everything, because a change of region, channel or value can reach several pictures at
// once: a new base hue, for example, alters the strip, two tracks and the face.
void refreshAll(Program& p)
{
    refreshControls(p);
    drawColourStrip(p);
    drawGraph(p);
    for (int b : {kHueBase, kHueRange, kLuminance, kSaturation, kDegree, kDegree2})
        drawTrack(p, b);
    drawTexts(p);
    drawFacePicture(p);
    program::setRepaint(p, app::kRepaint);
}

// After an edit of the working makeup: the flag that sends it to the try-on, then
// everything that shows it.
void edited(Program& p)
{
    // Worked out afresh instead of simply set, so editing back to the character's own makeup
    // clears the flag again.
    p.dressing.makeupChanged = !sameSet(working(p), own(p));
    refreshAll(p);
}

// An edit of a region's values makes the region up.
void editRegion(Program& p)
{
    // Must come before edited, which compares the sets and redraws. Copy, swap, reset and release
    // call edited directly, since they decide the enabled flag themselves; going through here
    // would undo a release.
    record(p).enabled = 1;
    edited(p);
}

void pickColour(Program& p)
{
    // Tells resumeMakeupScreen that the return comes from the picker and that a result may be
    // waiting.
    screen(p).handOver = kHandOverPicker;
    // The picker opens with the region's colour at level 255, the same level that takePickedColour
    // sets from the answer.
    p.picker.request = {colour::kPickerForMakeup, wardrobe::makeupColour(255, record(p))};
    program::postCommand(p, program::kCommandStartPicker, colour::kPickColour);
}

// The picked colour becomes the region's lightest level; the lower limits move with the
// upper ones so that the shading keeps its depth.
void takePickedColour(Program& p)
{
    colour::PickerResult& r = p.picker.result;
    if (r.returnKind != colour::kPickerForMakeup)
        return;
    // Marks the result as used, so it cannot be applied a second time.
    r.returnKind = colour::kPickerForNothing;
    const raster::Hls h = raster::rgbToHls(r.colour & 0xFFFFFF);
    wardrobe::MakeupRecord& m = record(p);
    // Brings an HLS part from the 0..240 scale to the record's limits: 120 becomes 127 and 240
    // becomes 254.
    auto scaled = [](int v) { return std::clamp(v * 256 / 241, 0, 255); };
    const int lum = scaled(h.luminance), sat = scaled(h.saturation);
    // The lower limits are moved first because they need the old upper ones. With limits 200 and
    // 120, a picked luminance of 150 gives a lower limit of 70, still 80 apart; a picked 50 would
    // give -30, which stops at 0 and narrows the gap.
    m.lumLower = std::int16_t(std::clamp(m.lumLower + lum - m.lumUpper, 0, 255));
    m.satLower = std::int16_t(std::clamp(m.satLower + sat - m.satUpper, 0, 255));
    m.lumUpper = std::int16_t(lum);
    m.satUpper = std::int16_t(sat);
    // The hue stays on the HLS scale and is not stretched like the other two.
    m.hueBase = std::int16_t(std::clamp(h.hue, 0, raster::kHlsMax));
    m.enabled = 1;
}

// Back from the file browser: an opened makeup file replaces the working makeup.
void takeOpenedFile(Program& p)
{
    browser::BrowserResult& r = p.browser.result;
    // Every condition must hold, so a cancelled browser, a save or a file without makeup leaves
    // the working set as it is.
    if (r.ok && r.kind == browser::kKindMakeup && r.operation == browser::kOperationOpen && r.design.hasMakeup)
        working(p) = r.design.makeup;
    // Cleared whether it was used or not, so an old result is not taken on a later return.
    r = {};
}

// Stores a moved control in the selected region, or in its selected curve, undoing the offsets
// that refreshControls applied.
void valueChanged(Program& p, int b)
{
    wardrobe::MakeupRecord& r = record(p);
    wardrobe::MakeupCurve& c = curve(r, screen(p).channel);
    const ui::ButtonValues v = ui::buttonValues(p, b);
    switch (b) {
    case kHueBase: r.hueBase = std::int16_t(std::clamp(v.value1, 0, raster::kHlsMax)); break;
    case kHueRange: r.hueRange = std::int16_t(v.value1 - kHueRangeOffset); break;
    case kLuminance:
        r.lumUpper = std::int16_t(std::clamp(v.value1, 0, 255));
        r.lumLower = std::int16_t(std::clamp(v.value2, 0, 255));
        break;
    case kSaturation:
        r.satUpper = std::int16_t(std::clamp(v.value1, 0, 255));
        r.satLower = std::int16_t(std::clamp(v.value2, 0, 255));
        break;
    case kDegree: c.degree = std::int16_t(std::clamp(v.value1 - kDegreeOffset, -5, 5)); break;
    case kDegree2: c.degree2 = std::int16_t(std::clamp(v.value1 - kDegreeOffset, -5, 5)); break;
    case kCentre:
        c.centreX = std::int16_t(std::clamp(v.value1, 0, 10));
        c.centreY = std::int16_t(10 - std::clamp(v.value2, 0, 10));
        break;
    // Returns before editRegion, so an unexpected button does not switch the region on.
    default: return;
    }
    editRegion(p);
}

// Returns 0 when the layout is there, otherwise the number of the message to show.
int missingData(Program& p) { return ui::layoutExists(p, kMakeupLayout) ? 0 : kMissingLayoutMessage; }

// Labels of the controls, drawn once on the screen picture after the layout.
struct Label {
    int text, column, row;
};
// The three channel texts serve twice: here beside the sliders and in showScreen as captions of
// the curve channel buttons.
constexpr Label kLabels[] = {
    {kFirstChannelText, 38, 8},      {kHueRangeText, 38, 11}, {kFirstChannelText + 1, 38, 14},
    {kFirstChannelText + 2, 38, 17}, {kCurveTitle, 38, 24},   {kDegreeText, 58, 33},
    {kDegree2Text, 58, 38},          {kRegionsTitle, 3, 28},
};

// The layout comes first, since the captions belong to its buttons and the labels go on its
// picture. Both fresh starts and returns pass through here, so whatever another screen left behind
// is replaced.
void showScreen(Program& p)
{
    ui::loadLayout(p, kMakeupLayout);
    ui::setExtraText(p, kPickColour, base::text(p.strings, kPickText));
    for (int k = 0; k < 5; ++k)
        ui::setExtraText(p, kFirstKind + k, base::text(p.strings, kFirstKindText + k));
    for (int k = 0; k < 3; ++k)
        ui::setExtraText(p, kFirstChannel + k, base::text(p.strings, kFirstChannelText + k));
    for (int k = 0; k < 4; ++k)
        ui::setExtraText(p, kCopy + k, base::text(p.strings, kFirstRegionCommandText + k));
    for (const Label& l : kLabels)
        ui::drawTextAtCell(p, p.surfaces.screen, base::text(p.strings, l.text), l.column, l.row, 0, 2, 4, 1,
                           p.ui.theme.text);
    refreshAll(p);
}

} // namespace

void registerMakeupScreen(program::ScreenTable& t)
{
    // A return from the file browser goes through start, a return from the colour picker through
    // resume; makeupFace supplies the picture of the dressing room's button.
    t.screens[program::kScreenMakeup] = {.start = startMakeupScreen,
                                         .resume = resumeMakeupScreen,
                                         .missingData = missingData,
                                         .command = makeupCommand,
                                         .face = makeupFace};
}

// The clamps keep each number to two places, so the text has a steady width and fits the buffer: 3
// and 10 give " 3 / 10".
std::string curveCentreText(int x, int y)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2d / %2d", std::clamp(x, 0, 10), std::clamp(y, 0, 10));
    return text;
}

void startMakeupScreen(Program& p, int arg)
{
    (void)arg;
    MakeupScreen& s = screen(p);
    // On a return from the browser the backup is left alone, so Cancel still goes back to the
    // makeup from before the screen was entered, even after a file was opened.
    if (s.handOver == kHandOverBrowser) {
        takeOpenedFile(p);
        p.dressing.makeupChanged = !sameSet(working(p), own(p));
    } else {
        // Without changes the working set may still belong to another character, so the current
        // one's defaults are taken before the backup is made.
        if (!p.dressing.makeupChanged)
            working(p) = own(p);
        s.backup = working(p);
        s.backupChanged = p.dressing.makeupChanged;
        // Region and channel are kept from the last visit; the clamps make them valid indexes for
        // record and curve.
        s.region = std::clamp(s.region, 0, wardrobe::kMakeupRegions - 1);
        s.channel = std::clamp(s.channel, 0, 2);
    }
    s.handOver = kHandOverNone;
    // The layers are read once per character. A missing script is not tried again at each start,
    // because readFaceLayers sets the character and the view before it fails.
    if (s.face.character != character(p) || s.face.view.empty())
        readFaceLayers(s.face, p.folders.data, character(p), figureOf(p), working(p));
    showScreen(p);
}

// Returns false, leaving face84 untouched, while the makeup equals the character's own.
bool makeupFace(Program& p, raster::Surface& face84)
{
    if (!p.dressing.makeupChanged)
        return false;
    MakeupScreen& s = screen(p);
    const FaceFigure figure = figureOf(p);
    // The dressing room may ask before this screen has been opened, so the layers are read here
    // too, into the same cache.
    if (s.face.character != character(p) || s.face.view.empty())
        readFaceLayers(s.face, p.folders.data, character(p), figure, working(p));
    raster::Image face;
    drawFace(s.face, figure, working(p), face);
    if (face.width <= 0 || face.height <= 0)
        return false;
    // A centred square that holds the whole face; if the sides differed, the excess would lie
    // outside the picture and take the ground colour.
    const int side = std::max(face.width, face.height);
    shrinkToFace(face, (face.width - side) / 2, (face.height - side) / 2, side, kFaceGround, face84);
    return true;
}

// Leaves the backup untouched, so Cancel also undoes a picked colour.
void resumeMakeupScreen(Program& p)
{
    if (screen(p).handOver == kHandOverPicker) {
        takePickedColour(p);
        p.dressing.makeupChanged = !sameSet(working(p), own(p));
    }
    screen(p).handOver = kHandOverNone;
    showScreen(p);
}

// Handles the runs of numbered buttons first and the single ones in the switch. Choosing a region
// or channel only redraws; commands that alter the makeup go through edited or editRegion so that
// the changed flag stays right.
void makeupCommand(Program& p, int b)
{
    MakeupScreen& s = screen(p);
    if (b >= kFirstRegion && b < kFirstRegion + wardrobe::kMakeupRegions) {
        s.region = b - kFirstRegion;
        refreshAll(p);
        return;
    }
    if (b >= kFirstChannel && b < kFirstChannel + 3) {
        s.channel = b - kFirstChannel;
        refreshAll(p);
        return;
    }
    if (b >= kFirstKind && b < kFirstKind + 5) {
        // Buttons 17..21 become kinds 1..5, and editing the kind also switches the region on.
        curve(record(p), s.channel).kind = std::int16_t(b - kFirstKind + 1);
        editRegion(p);
        return;
    }
    if (b >= kFirstCopyTarget && b < kFirstCopyTarget + wardrobe::kMakeupRegions) {
        const int to = b - kFirstCopyTarget;
        if (to != s.region) {
            // The whole record is copied, with its enabled flag, so copying a released region
            // releases the target.
            working(p)[std::size_t(to)] = record(p);
            edited(p);
        }
        return;
    }
    if (b >= kFirstSwapTarget && b < kFirstSwapTarget + wardrobe::kMakeupRegions) {
        const int with = b - kFirstSwapTarget;
        if (with != s.region) {
            // The selection stays on the same region, which now shows the values that came from
            // the other one.
            std::swap(working(p)[std::size_t(with)], record(p));
            edited(p);
        }
        return;
    }
    switch (b) {
    case kHueBase:
    case kHueRange:
    case kLuminance:
    case kSaturation:
    case kDegree:
    case kDegree2:
    case kCentre: valueChanged(p, b); break;
    case kPickColour: pickColour(p); break;
    case kCopy:
    // Nothing changes yet: the copy or swap is done when one of the target buttons 34..49 arrives
    // as a command of its own.
    case kSwap: ui::openSubmenu(p, 0); break;
    case kReset:
        record(p) = own(p)[std::size_t(s.region)];
        edited(p);
        break;
    case kRelease:
        // The colours and curves stay in the record, so the next edit of the region brings them
        // back.
        record(p).enabled = 0;
        edited(p);
        break;
    case kLoad:
    case kSave:
        // Set before leaving, so that startMakeupScreen recognises the return and does not begin
        // afresh.
        s.handOver = kHandOverBrowser;
        program::browseMakeupFiles(p, b == kLoad ? browser::kOperationOpen : browser::kOperationSave, &working(p),
                                   program::kScreenMakeup);
        break;
    case kHelp: ui::showHelpPage(p, kMakeupHelpPage); break;
    // Nothing needs storing, as each edit went straight into the dressing room's working makeup.
    case kFinish: program::goToScreen(p, program::kScreenDressingRoom); break;
    case kCancel:
        // Makeup and flag are restored together, since the flag must describe the set it stands
        // beside.
        working(p) = s.backup;
        p.dressing.makeupChanged = s.backupChanged;
        program::goToScreen(p, program::kScreenDressingRoom);
        break;
    default: break;
    }
}

} // namespace wardrobe_screens
