// What screen 5 shows: the title, the design in memory, the folder bar, the entry faces
// (a card per entry with its preview and name, loaded a few at a time within a budget
// per tick), the detail panel of the selected entry and the backdrop of the open menu.
#include "base/string_table.h"
#include "browser/browser.h"
#include "browser/browser_parts.h"
#include "files/file_header.h"
#include "files/makeup_file.h"
#include "garment/garment_session.h"
#include "platform/folder_entries.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "ui/layout.h"
#include "ui/submenu.h"
#include "ui/message_box.h"
#include "ui/parts_regions.h"
#include "ui/title.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace browser {

namespace {

// The limit is tested between files, so one slow file can carry a tick past it by the length of
// its load.
constexpr auto kPreviewBudget = std::chrono::milliseconds(10); // preview loading per tick

// Places on the screen surface.
constexpr int kTitleX = 106, kTitleY = 30;
constexpr int kDesignX = 24, kDesignY = 124, kDesignSize = 172;
constexpr int kDesignLabelY = 104;
constexpr raster::Rect kPathField = {284, 14, 380, 32};
constexpr raster::Rect kKindLine = {236, 60, 760, 42};
constexpr raster::Rect kDetailArea = {16, 304, 192, 456};
constexpr int kDetailPreview = 168;
constexpr int kSmallFont = 0, kTextFont = 1, kNameFont = 2;

constexpr int kKindNames = 3306;     // 3306..3311 by kind
constexpr int kDesignLabel = 3305, kDetailEmpty = 3312, kEmptyFolder = 3313, kCountText = 3314;
constexpr int kWithoutGarment = 3316, kFolderLabel = 3317, kFolderHint = 3318, kContents = 3319;
constexpr int kFolderCount = 19, kFileCount = 20, kRowCount = 21, kFrameCount = 22, kPictureSize = 23;
constexpr int kFileSize = 24, kCreated = 25, kModified = 26;
// First ids of name runs: bit i of a tag takes the name at base + i, while a garment number, which
// counts from 1, takes base + number - 1.
constexpr int kGarmentNames = 1111, kAccessoryCategories = 1131, kMakeupAreas = 1215;
constexpr int kNoGarments = 10;
constexpr int kUserFolderName = 3300;

raster::Colour mix(raster::Colour a, raster::Colour b, int weightOfB) // 0..256
{
    // Integer blend per channel: weight 0 gives a and 256 gives b. With weight 140, a channel of
    // 100 against 255 becomes (100 * 116 + 255 * 140) / 256 = 184.
    auto m = [weightOfB](int x, int y) { return (x * (256 - weightOfB) + y * weightOfB) / 256; };
    return raster::rgb(m(raster::red(a), raster::red(b)), m(raster::green(a), raster::green(b)),
                       m(raster::blue(a), raster::blue(b)));
}

raster::Colour cardColour(const Program& p) { return mix(p.ui.theme.panel, raster::rgb(255, 255, 255), 140); }
raster::Colour wellColour(const Program& p) { return mix(p.ui.theme.panel, raster::rgb(0, 0, 0), 40); }

// A picture into a rectangle of another, each target pixel the average of the source
// pixels it covers (pictures shrink without losing their fine lines).
void fitPicture(raster::Surface& dst, raster::Rect to, const raster::Surface& src, raster::Rect from)
{
    // The two axes are scaled separately, so a source of another shape is stretched to fill the
    // target. Shrinking 100 rows to 54, target row 1 averages source rows 1 and 2 (100 / 54 = 1 up
    // to, not including, 200 / 54 = 3).
    for (int y = 0; y < to.height; ++y) {
        int y0 = from.y + y * from.height / to.height, y1 = std::max(y0 + 1, from.y + (y + 1) * from.height / to.height);
        for (int x = 0; x < to.width; ++x) {
            int x0 = from.x + x * from.width / to.width;
            // The lower bound of x0 + 1, like the one for y1, keeps at least one source pixel when
            // the picture is enlarged. Without it the range could be empty and the division by n
            // below would be by zero.
            int x1 = std::max(x0 + 1, from.x + (x + 1) * from.width / to.width);
            int r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    raster::Colour c = raster::readPixel(src, sx, sy);
                    r += raster::red(c), g += raster::green(c), b += raster::blue(c), ++n;
                }
            raster::writePixel(dst, to.x + x, to.y + y, raster::rgb(r / n, g / n, b / n));
        }
    }
}

// The dimmed look of an entry that cannot be chosen.
void dim(raster::Surface& s, raster::Rect r, raster::Colour towards)
{
    // Blends 170/256, about two thirds, towards the given colour and reads back what it wrote, so
    // a second pass over the same pixels fades them further. Callers dim freshly drawn areas only.
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            raster::writePixel(s, x, y, mix(raster::readPixel(s, x, y), towards, 170));
}

void frame(raster::Surface& s, raster::Rect r, raster::Colour c) { raster::frameRect(s, r, c); }

// Where an entry's picture stands on its face: the square above the name in the
// 56-item view, the square at the left in the 28-item view.
raster::Rect pictureBox(const ui::Button& button, bool longView)
{
    // Callers paint a well one pixel larger on each side, so a moved or resized box must keep that
    // margin inside the card.
    return longView ? raster::Rect{button.faceX + 15, button.faceY + 5, 54, 54}
                    : raster::Rect{button.faceX + 5, button.faceY + 5, 74, 74};
}

int entryButton(const BrowserState& b, int position)
{
    // position counts from 0 on the visible page, not in the whole list; the two views use
    // separate runs of button numbers. entryAt gives the matching index into b.entries.
    return (b.itemsPerPage == kLongItemsPerPage ? kFirstLongEntry : kFirstShortEntry) + position;
}

std::string dateText(std::int64_t seconds)
{
    std::time_t t = std::time_t(seconds);
    // The result is in the machine's local time zone. tm_year counts from 1900 and tm_mon from 0,
    // hence the additions below.
    std::tm local {};
    localtime_r(&t, &local);
    char text[40];
    // The date part is ten characters for a four-digit year, such as "2024/03/05", and
    // drawEntryFace cuts the text there to leave out the time. A change to this format must keep
    // that length.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d  %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string labelled(Program& p, int label, int value)
{
    return base::text(p.strings, label) + " : " + std::to_string(value);
}

// The icon of the parts picture a face shows before (or instead of) its preview.
ui::parts::Region iconOf(const BrowserState& b, const Entry& e)
{
    // Restriction 2 changes the look of folders only; drawDetail leaves out its folder hint under
    // the same condition.
    if (!e.isFolder())
        return ui::parts::kFileIcon;
    return b.restriction == 2 ? ui::parts::kFolderRestricted : ui::parts::kFolderIcon;
}

void drawEntryFace(Program& p, int position)
{
    BrowserState& b = p.browser;
    int button = entryButton(b, position), e = entryAt(b, position);
    // A position past the end of the list has no entry and is left unpainted. Its waiting flag
    // stays false, because drawFaces has cleared them all beforehand.
    if (!ui::isButton(p.ui, button) || e < 0)
        return;
    const ui::Button& face = p.ui.buttons[button];
    const Entry& entry = b.entries[std::size_t(e)];
    raster::Surface& s = p.surfaces.faces;
    bool longView = b.itemsPerPage == kLongItemsPerPage;
    // Button width and height are in layout cells and faceX and faceY in pixels, so only the sizes
    // are multiplied.
    raster::Rect card = {face.faceX, face.faceY, face.width * ui::kCellSize, face.height * ui::kCellSize};
    raster::fillRect(s, card.x, card.y, card.width, card.height, cardColour(p));
    raster::Rect box = pictureBox(face, longView);
    raster::fillRect(s, box.x - 1, box.y - 1, box.width + 2, box.height + 2, wellColour(p));
    ui::parts::Region icon = iconOf(b, entry);
    // Files get their icon here too. loadPreview later paints over it, and a file whose header
    // cannot be read simply keeps it.
    fitPicture(s, box, p.surfaces.parts, {icon.x, icon.y, icon.width, icon.height});
    raster::Colour ink = p.ui.theme.text;
    if (longView) {
        std::string name = raster::fitText(p.fonts, entry.name, kSmallFont, card.width - 6, false);
        raster::drawText(p.fonts, s, name, card.x + card.width / 2, card.y + 67, 5, kSmallFont, ink);
    } else {
        // The text column starts 8 pixels right of the picture and ends 4 pixels before the card's
        // edge; longer names are cut to the width w.
        int x = box.x + box.width + 8, w = card.x + card.width - x - 4;
        raster::drawText(p.fonts, s, raster::fitText(p.fonts, entry.name, kTextFont, w, false), x, card.y + 8, 1,
                         kTextFont, ink);
        std::string second = entry.isFolder() ? base::text(p.strings, kFolderLabel)
                                              : std::to_string(entry.size) + " byte";
        raster::drawText(p.fonts, s, second, x, card.y + 34, 1, kSmallFont, ink);
        raster::drawText(p.fonts, s, dateText(entry.modified).substr(0, 10), x, card.y + 54, 1, kSmallFont, ink);
    }
    // unusable is indexed by the entry's place in the whole list, waiting by the position on the
    // page. The two indexes agree only while the page starts at the first entry.
    if (b.unusable[std::size_t(e)])
        dim(s, card, p.ui.theme.panel);
    b.waiting[std::size_t(position)] = !entry.isFolder();
}

// Loads one waiting preview onto its face.
void loadPreview(Program& p, int position)
{
    BrowserState& b = p.browser;
    // Cleared before the file is read, so that a file that fails is not tried again on each
    // following tick.
    b.waiting[std::size_t(position)] = false;
    // Button and entry are looked up again because this may run in a later tick than the drawing
    // of the face.
    int button = entryButton(b, position), e = entryAt(b, position);
    if (!ui::isButton(p.ui, button) || e < 0)
        return;
    raster::Surface preview = files::makePreviewSurface();
    files::HeaderInfo info;
    // One call checks the header and fills the preview; on failure nothing is painted and no
    // repaint is asked for.
    if (!files::readHeader(pathOf(p, b.entries[std::size_t(e)]), files::kindFromNumber(b.kind), info, &preview))
        return; // the file icon stays
    const ui::Button& face = p.ui.buttons[button];
    raster::Rect box = pictureBox(face, b.itemsPerPage == kLongItemsPerPage);
    fitPicture(p.surfaces.faces, box, preview, {0, 0, files::kPreviewSide, files::kPreviewSide});
    // The new picture has replaced the dimmed icon, so the box needs dimming again. The rest of
    // the card was dimmed by drawEntryFace and would fade twice if the whole card were passed.
    if (b.unusable[std::size_t(e)])
        dim(p.surfaces.faces, box, p.ui.theme.panel);
    program::setRepaint(p, app::kRepaint);
}

void drawFaces(Program& p)
{
    BrowserState& b = p.browser;
    // Sizes the flags for the current view and drops those of the page shown before. It must come
    // before the loop, since drawEntryFace writes into this vector by position.
    b.waiting.assign(std::size_t(b.itemsPerPage), false);
    for (int i = 0; i < b.itemsPerPage; ++i)
        drawEntryFace(p, i);
    // Lets loadWaitingPreviews start over for the new page; while this is true it returns without
    // looking at the flags.
    b.pageLoaded = false;
    // Only positions that hold a usable entry can be pressed. The hit grid is rebuilt after the
    // loop, once all enabled states are set.
    for (int i = 0; i < b.itemsPerPage; ++i) {
        int e = entryAt(b, i);
        ui::enableButton(p, entryButton(b, i), e >= 0 && !b.unusable[std::size_t(e)]);
    }
    ui::rebuildHitGrid(p, false);
}

// The selected entry's button is highlighted when it is on the page.
void markSelection(Program& p)
{
    const BrowserState& b = p.browser;
    int group = ui::isButton(p.ui, kFirstLongEntry) ? p.ui.buttons[kFirstLongEntry].radioGroup : 0;
    int onPage = b.selected - b.scrollRow * b.itemsPerPage;
    // With no selection, or one that is off the page, 0 is passed in place of a button number.
    ui::selectRadio(p, group, b.selected >= 0 && onPage >= 0 && onPage < b.itemsPerPage ? entryButton(b, onPage) : 0);
}

void restoreArea(Program& p, raster::Rect r)
{
    // The clean copy is made in drawStaticParts; while it has no width there is nothing to restore
    // and the call does nothing. Text that changes is drawn after such a restore, as it would
    // otherwise pile up over the old text.
    if (p.browser.clean.width > 0)
        raster::blockCopy(p.surfaces.screen, r.x, r.y, r.width, r.height, p.browser.clean, r.x, r.y);
}

std::string folderText(Program& p)
{
    const BrowserState& b = p.browser;
    if (b.absolutePath)
        return b.currentFolder.string();
    // Inside the user folder: its name, then the path below it.
    std::filesystem::path relative = b.currentFolder.lexically_relative(b.userFolder);
    std::string text = base::text(p.strings, kUserFolderName);
    // lexically_relative gives "." for the user folder itself and an empty path when no relative
    // path can be formed; both show the name alone. With the user folder /u/d and the current
    // folder /u/d/a/b, the text is the name followed by " / a/b".
    return relative == "." || relative.empty() ? text : text + " / " + relative.string();
}

void drawFolderBar(Program& p)
{
    raster::Surface& screen = p.surfaces.screen;
    restoreArea(p, kPathField);
    raster::fillRect(screen, kPathField.x, kPathField.y, kPathField.width, kPathField.height, cardColour(p));
    frame(screen, kPathField, wellColour(p));
    std::string text = raster::fitText(p.fonts, folderText(p), kTextFont, kPathField.width - 16, true);
    raster::drawText(p.fonts, screen, text, kPathField.x + 8, kPathField.y + kPathField.height / 2, 4, kTextFont,
                     p.ui.theme.text);

    const BrowserState& b = p.browser;
    restoreArea(p, kKindLine);
    std::string line = base::text(p.strings, kCountText);
    line = ui::formatMessage(line, int(b.entries.size()), 0);
    int y = kKindLine.y + kKindLine.height / 2;
    // For garments neither the kind nor the count is written, and the line keeps its restored
    // background.
    if (b.kind != kKindGarments) {
        std::string kindText = base::text(p.strings, kKindNames + b.kind - 1) + " (" + b.extension + ")";
        raster::drawText(p.fonts, screen, kindText, kKindLine.x, y, 4, kNameFont, p.ui.theme.emphasis);
        raster::drawText(p.fonts, screen, line, kKindLine.x + kKindLine.width, y, 6, kTextFont, p.ui.theme.text);
    }
    // The notice stands around (548, 300). When the folder has entries, the area from 300 to 799
    // across and 280 to 319 down is put back, which removes a notice left by the folder shown
    // before.
    if (b.entries.empty())
        raster::drawText(p.fonts, screen, base::text(p.strings, kEmptyFolder), 548, 300, 5, kNameFont,
                         p.ui.theme.text);
    else
        restoreArea(p, {300, 280, 500, 40});
}

// One line of the detail panel; y moves on.
void detailLine(Program& p, const std::string& text, int& y, int font = kSmallFont, bool emphasis = false)
{
    // The text keeps 6 pixels free on each side of the panel. y is the caller's running position
    // and grows by the height of the font used, so lines of different fonts can follow each other.
    std::string fitted = raster::fitText(p.fonts, text, font, kDetailArea.width - 12, false);
    raster::drawText(p.fonts, p.surfaces.screen, fitted, kDetailArea.x + 6, y, 1, font,
                     emphasis ? p.ui.theme.emphasis : p.ui.theme.text);
    y += raster::textHeight(p.fonts, font) + 4;
}

// Names marked present or absent by the bits of a header value, in two columns.
void presenceList(Program& p, int firstName, int count, int bits, int& y)
{
    // Half is rounded up, so an odd count puts the extra name in the left column: 7 names give
    // rows of 4 and 3, and i = 5 lands in the right column (5 / 4 = 1) on its second row (5 % 4 =
    // 1).
    int half = (count + 1) / 2, lineHeight = raster::textHeight(p.fonts, kSmallFont) + 3;
    for (int i = 0; i < count; ++i) {
        bool on = (bits >> i) & 1;
        std::string text = std::string(on ? "● " : "・ ") + base::text(p.strings, firstName + i);
        int x = kDetailArea.x + 8 + (i / half) * (kDetailArea.width / 2);
        raster::drawText(p.fonts, p.surfaces.screen, text, x, y + (i % half) * lineHeight, 1, kSmallFont,
                         on ? p.ui.theme.emphasis : mix(p.ui.theme.text, p.ui.theme.panel, 120));
    }
    // Advances by the longer left column, so the next line clears both.
    y += half * lineHeight + 6;
}

void drawDetail(Program& p)
{
    BrowserState& b = p.browser;
    raster::Surface& screen = p.surfaces.screen;
    restoreArea(p, kDetailArea);
    raster::fillRect(screen, kDetailArea.x, kDetailArea.y, kDetailArea.width, kDetailArea.height, cardColour(p));
    frame(screen, kDetailArea, wellColour(p));
    int y = kDetailArea.y + 8;
    // Covers both no selection and an index the current list no longer reaches; the panel then
    // shows only the hint text, and b.entries is not touched.
    if (b.selected < 0 || b.selected >= int(b.entries.size())) {
        for (const std::string& line : ui::splitMessageLines(base::text(p.strings, kDetailEmpty)))
            detailLine(p, line, y, kSmallFont);
        return;
    }
    const Entry& e = b.entries[std::size_t(b.selected)];
    detailLine(p, e.name, y, kNameFont, true);
    raster::Rect box = {kDetailArea.x + (kDetailArea.width - kDetailPreview) / 2, y + 2, kDetailPreview, kDetailPreview};
    raster::fillRect(screen, box.x - 1, box.y - 1, box.width + 2, box.height + 2, wellColour(p));
    if (e.isFolder()) {
        ui::parts::Region icon = iconOf(b, e);
        // The icon is 84 pixels wide in a well of 168, so an offset of 42 on each side centres it.
        fitPicture(screen, {box.x + 42, box.y + 42, 84, 84}, p.surfaces.parts, {icon.x, icon.y, icon.width, icon.height});
        y = box.y + box.height + 8;
        // The folder is counted anew at each drawing of the panel, so the numbers are those of the
        // moment and not of the listing.
        platform::FolderCounts c = platform::countFolder(pathOf(p, e));
        detailLine(p, labelled(p, kFolderCount, c.folders), y, kTextFont);
        detailLine(p, labelled(p, kFileCount, c.files), y, kTextFont);
        if (b.restriction != 2)
            detailLine(p, base::text(p.strings, kFolderHint), y);
        return;
    }
    // The panel reads the file itself instead of reusing the picture on the face. It therefore
    // shows the preview at once, even while the face is still waiting for its turn in the tick
    // budget.
    raster::Surface preview = files::makePreviewSurface();
    files::HeaderInfo info;
    ui::parts::Region icon = ui::parts::kFileIcon;
    if (files::readHeader(pathOf(p, e), files::kindFromNumber(b.kind), info, &preview))
        fitPicture(screen, box, preview, {0, 0, files::kPreviewSide, files::kPreviewSide});
    else
        fitPicture(screen, box, p.surfaces.parts, {icon.x, icon.y, icon.width, icon.height});
    y = box.y + box.height + 8;
    if (b.unusable[std::size_t(b.selected)])
        detailLine(p, base::text(p.strings, kWithoutGarment), y, kTextFont, true);
    // The meaning of the tag depends on the kind: a set of bits for garments, accessories and
    // makeup, a plain number for the two animation kinds. A garment tag of 5 (binary 101) marks
    // the first and third garment names as present.
    switch (b.kind) {
    case kKindGarments:
        detailLine(p, base::text(p.strings, kContents), y);
        presenceList(p, kGarmentNames, 12, e.tag, y);
        break;
    case kKindAccessories:
        detailLine(p, base::text(p.strings, kContents), y);
        presenceList(p, kAccessoryCategories, 7, e.tag, y);
        break;
    case kKindMakeup:
        detailLine(p, base::text(p.strings, kContents), y);
        presenceList(p, kMakeupAreas, 4, e.tag, y);
        break;
    case kKindAnimationEdit: detailLine(p, labelled(p, kRowCount, e.tag), y, kTextFont); break;
    case kKindAnimationPlay: detailLine(p, labelled(p, kFrameCount, e.tag), y, kTextFont); break;
    case kKindPicture:
        // The picture's size comes from the header just read and not from the tag; the line is
        // left out when no width is known.
        if (info.width > 0)
            detailLine(p, base::text(p.strings, kPictureSize) + " : " + std::to_string(info.width) + "x" +
                              std::to_string(info.height), y, kTextFont);
        break;
    default: break;
    }
    detailLine(p, base::text(p.strings, kFileSize) + " : " + std::to_string(e.size) + " byte", y);
    detailLine(p, base::text(p.strings, kCreated), y);
    detailLine(p, "  " + dateText(e.created), y);
    detailLine(p, base::text(p.strings, kModified), y);
    detailLine(p, "  " + dateText(e.modified), y);
}

void loadWaitingPreviews(Program& p)
{
    BrowserState& b = p.browser;
    if (b.pageLoaded)
        return;
    // The steady clock is used because a change of the system time must not stretch or end the
    // budget.
    auto until = std::chrono::steady_clock::now() + kPreviewBudget;
    for (int i = 0; i < int(b.waiting.size()); ++i) {
        if (!b.waiting[std::size_t(i)])
            continue;
        // Leaves pageLoaded false. The flags of the finished files are already cleared, so the
        // next call scans past them and goes on where this one stopped.
        if (std::chrono::steady_clock::now() >= until)
            return; // the rest on the next tick
        loadPreview(p, i);
    }
    // Reached only when no flag is left waiting, including on a page that holds folders only.
    b.pageLoaded = true;
}

} // namespace

void drawDesign(Program& p)
{
    BrowserState& b = p.browser;
    raster::Surface& screen = p.surfaces.screen;
    raster::Rect area = {kDesignX, kDesignY, kDesignSize, kDesignSize};
    // Kinds numbered above makeup have no picture of the design, so they get a plain icon, as does
    // any kind when showDesign is off. The icon of 84 pixels is centred in the area of 172 by the
    // offset of 44.
    if (!b.showDesign || b.kind > kKindMakeup) {
        raster::Rect icon = {area.x + 44, area.y + 44, 84, 84};
        ui::parts::Region r = b.kind >= kKindAnimationEdit && b.kind <= kKindAnimationPlay ? ui::parts::kDefaultIcon
                                                                                          : ui::parts::kFileIcon;
        fitPicture(screen, icon, p.surfaces.parts, {r.x, r.y, r.width, r.height});
        return;
    }
    raster::drawText(p.fonts, screen, base::text(p.strings, kDesignLabel), area.x + area.width / 2, kDesignLabelY, 5,
                     kTextFont, p.ui.theme.text);
    raster::fillRect(screen, area.x - 2, area.y - 2, area.width + 4, area.height + 4, wellColour(p));
    raster::fillRect(screen, area.x, area.y, area.width, area.height, cardColour(p));
    if (b.kind == kKindGarments) {
        // One bit for each of the twelve garments; higher bits are dropped.
        std::uint16_t mask = p.garments.mask & 0x0fff;
        raster::Surface view;
        // The mask is tested first, so no view is built when no garment is present. An empty mask
        // and a failed preview both end in the same text.
        if (mask != 0 && garment::previewStoredGarments(p.garmentWork, p.garments, p.folders.data, mask, view) ==
                             garment::SessionResult::Done)
            fitPicture(screen, area, view, {0, 0, view.width, view.height});
        else
            raster::drawText(p.fonts, screen, base::text(p.strings, kNoGarments), area.x + area.width / 2,
                             area.y + area.height / 2, 5, kTextFont, p.ui.theme.text);
    } else if (b.kind == kKindMakeup && b.request.design.hasMakeup) {
        raster::Surface preview = files::makePreviewSurface();
        files::drawMakeupPreview(b.request.design.makeup, preview);
        fitPicture(screen, area, preview, {0, 0, files::kPreviewSide, files::kPreviewSide});
    } else {
        int y = area.y + 12;
        const files::AccessorySet& set = b.request.design.accessories;
        int bits = b.kind == kKindAccessories ? files::accessoryHeaderValue(set) : 0;
        (void)y;
        int line = area.y + 16;
        // Uses the same names, marks and bit order as the detail panel does for an accessory file,
        // so the design and a selected file can be compared by eye. Here the names stand in one
        // column, 20 pixels apart.
        for (int i = 0; i < 7; ++i, line += 20) {
            bool on = (bits >> i) & 1;
            std::string text = std::string(on ? "● " : "・ ") + base::text(p.strings, kAccessoryCategories + i);
            raster::drawText(p.fonts, screen, text, area.x + 16, line, 4, kTextFont,
                             on ? p.ui.theme.emphasis : mix(p.ui.theme.text, p.ui.theme.panel, 120));
        }
    }
}

void drawStaticParts(Program& p)
{
    BrowserState& b = p.browser;
    raster::Surface& screen = p.surfaces.screen;
    std::string title = base::text(p.strings, b.operation == kOperationSave   ? 1020
                                              : b.operation == kOperationOpen ? 1021
                                              : b.operation == kOperationAppend ? 1018
                                                                                : 1022);
    // 0 means that no garment is fixed; garment numbers start at 1.
    if (b.fixedGarment != 0)
        title += " (" + base::text(p.strings, kGarmentNames + b.fixedGarment - 1) + ")";
    ui::drawTitle(p, screen, title, kTitleX, kTitleY);
    raster::drawText(p.fonts, screen, base::text(p.strings, kKindNames + b.kind - 1), kTitleX, 62, 5, kTextFont,
                     p.ui.theme.text);
    drawDesign(p);
    raster::drawText(p.fonts, screen, base::text(p.strings, 3315), 236, 60 * 12 + 6, 4, kTextFont,
                     p.ui.theme.text);
    // restoreArea takes its background from this copy, so the order matters. What is drawn above
    // comes back with each restore, while the folder bar, the count and the detail panel are drawn
    // later and must not be in it.
    b.clean = screen;
    // The scroll bar's track, which the layout takes from the face surface under it.
    if (ui::isButton(p.ui, kScrollBar)) {
        // This goes to the face surface and not to the screen, so it is not part of the clean
        // copy. The line in the middle is 2 pixels wide and stops 4 pixels short of each end.
        raster::Rect r = ui::buttonRect(p.ui.buttons[kScrollBar]);
        raster::fillRect(p.surfaces.faces, r.x, r.y, r.width, r.height, wellColour(p));
        raster::fillRect(p.surfaces.faces, r.x + r.width / 2 - 1, r.y + 4, 2, r.height - 8,
                         mix(wellColour(p), raster::rgb(0, 0, 0), 60));
    }
}

void drawFromLevel(Program& p, int level)
{
    // The faces come before the selection because drawFaces sets which buttons are enabled and
    // rebuilds the hit grid before markSelection picks one.
    if (level <= kFaces) {
        drawFaces(p);
        drawFolderBar(p);
    }
    if (level <= kDetail) {
        markSelection(p);
        drawDetail(p);
    }
    // Runs at whatever level is given, so a call that redraws nothing else still carries on the
    // loading of the page.
    loadWaitingPreviews(p);
    program::setRepaint(p, app::kRepaint);
}

void paintBrowser(Program& p)
{
    // The local name does not hide the namespace: in front of "::" the language looks up only
    // namespaces and types, so ui::boxOfAvailableButtons below still resolves.
    const ui::WidgetState& ui = p.ui;
    if (ui.depth == 0 || ui.openPath == 0)
        return;
    // One panel for each open menu level, drawn from the outermost inwards. A level without
    // available buttons has a box of width 0 and gets no panel.
    for (int depth = 1; depth <= ui.depth; ++depth) {
        ui::CellBox box = ui::boxOfAvailableButtons(p, [&](unsigned path) { return ui::pathDepth(path) == depth; });
        if (box.width == 0)
            continue;
        // The box is in cells; starting one cell earlier and adding two to each size leaves a
        // margin of one cell all round the buttons.
        raster::drawPanel(p.surfaces, cardColour(p), p.surfaces.back, box.column - 1, box.row - 1, box.width + 2,
                          box.height + 2, 235, 0, true);
    }
}

} // namespace browser
