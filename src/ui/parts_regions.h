// The inventory of the parts picture: every region of the 1200 x 828 parts surface
// that some screen cuts, where it comes from in the two base pictures and how the theme
// build treats it, plus the key rules of the recolouring. The generator, the theme
// build and the tests all read these names; no other file repeats the coordinates.
#pragma once

#include <cstdint>

namespace ui::parts {

// A rectangle in parts-surface pixels (base-picture pixels where an entry says so).
struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where a region's pixels come from and what the build does to them.
enum class Source : std::uint8_t {
    Base1,      // bp01 at the same coordinates, copied unchanged
    Base1Keyed, // bp01, every pixel recoloured by its green channel (see the key rules)
    Base1Grey,  // bp01, its pure greys recoloured as disabled levels (kDisabledPieces)
    Base2,      // bp02 at (x - 720, y), copied unchanged
    Base2Keyed, // bp02 at (x - 720, y), key pixels (level, 1..3, 255) recoloured
    Wallpaper,  // bp02 only (base-picture coordinates), copied onto the background tile
    Built,      // assembled by the build from other regions
};

// What the region must hold, checked by the atlas contract test.
enum class Content : std::uint8_t {
    Art,      // drawn content: never one flat colour
    Mask,     // black where the picture shows, white elsewhere; nothing else
    Reserved, // kept for content of a later screen, filled with its transparent colour
};

struct Entry {
    const char* name;    // short name used by tests and messages
    Region area;         // parts-surface pixels (base-picture pixels for Source::Wallpaper)
    Source source;       // which base picture and treatment
    Content content;     // what the contract test expects
    const char* readers; // who cuts it, and how
};

// ---- Sizes and key rules -------------------------------------------------------------

constexpr int kPartsWidth = 1200;
constexpr int kPartsHeight = 828;
constexpr int kBase1Width = 720; // bp01 lands at x 0..719 of the parts surface
constexpr int kBase1Height = 828;
constexpr int kBase2Width = 544; // bp02 pixel (x, y) lands at (x + 720, y) when x < 480
constexpr int kBase2Height = 756;
constexpr int kBase2Offset = 720;
constexpr int kBase2Copied = 480; // columns of bp02 copied into the parts surface

// bp01: inside this block, a pixel with y < 360 or x < 288 is keyed by its green
// channel g: 0 keeps the pixel, 1..15 becomes the button-background pair at the row
// level 255 - (y mod 36) * 255 / 35, 16 and above the button-frame pair at level
// (g - 16) * 255 / 239.
constexpr Region kKeyBlock1 = {0, 0, 720, 396};
constexpr int kKeyBlock1Rows = 360;    // rows above this are keyed across the whole width
constexpr int kKeyBlock1Columns = 288; // columns left of this are keyed in every row
constexpr int kGradientPeriod = 36;    // rows of one button-background gradient
constexpr int kFrameKeyFirst = 16;     // smallest green of a frame-shade pixel

constexpr bool isKeyed1(int x, int y)
{
    return x >= 0 && y >= 0 && x < kKeyBlock1.width && y < kKeyBlock1.height &&
        (y < kKeyBlock1Rows || x < kKeyBlock1Columns);
}
// Level of the button-background gradient on row y.
constexpr int gradientLevel(int y) { return 255 - (y % kGradientPeriod) * 255 / 35; }
// Level of a frame-shade pixel with green g >= 16.
constexpr int frameLevel(int g) { return (g - kFrameKeyFirst) * 255 / 239; }
// The smallest green whose frame level is at least `level` (0..255).
constexpr int frameKey(int level)
{
    int g = kFrameKeyFirst + (level * 239 + 254) / 255;
    return g > 255 ? 255 : g;
}

// bp02: inside this rectangle (bp02 pixels), a pixel with blue 255 and green k = 1, 2
// or 3 becomes colour pair k (1 button background, 2 button frame, 3 wallpaper) at the
// level given by its red channel.
constexpr Region kKeyRect2 = {180, 36, 168, 288};
enum KeyPair : int { kPairButton = 1, kPairFrame = 2, kPairWallpaper = 3 };

constexpr bool isKeyed2(int bx, int by)
{
    return bx >= kKeyRect2.x && by >= kKeyRect2.y && bx < kKeyRect2.x + kKeyRect2.width &&
        by < kKeyRect2.y + kKeyRect2.height;
}
constexpr bool isKeyPixel2(int r, int g, int b)
{
    (void)r;
    return b == 255 && g >= 1 && g <= 3;
}

// ---- Button frames (read at y 756..779 by the button look) ---------------------------
// A frame picture is 12 x 24: rows 0..5 the top corners, 6..11 the left and right
// edges, 12..17 the bottom corners, 18..23 the top edge (columns 0..5) and, for the
// normal frame, the submenu marker (6..11); the normal frame's bottom edge is its top
// edge, the alternate frame's bottom edge is at columns 6..11 of its last row.
constexpr int kFramePieceWidth = 12;
constexpr int kFramePieceHeight = 24;
constexpr int kFrameStates = 4;                       // normal, selected, pressed, disabled
constexpr Region kButtonFrames = {720, 756, 96, 24};  // state s at x 720 + 24 s, alternate +12
constexpr Region kFrameNormal = {672, 324, 24, 24};   // normal + alternate, state 0
constexpr Region kFramePressed = {696, 324, 24, 24};  // normal + alternate, state 2
constexpr Region kFrameDisabled = {672, 420, 24, 24}; // normal + alternate, state 3
// Selected frames (state 1), one pair per selected-button colour (theme value 9):
// normal at (1068, 120 + 48 v), alternate at (1068, 144 + 48 v).
constexpr int kSelectedColours = 6;
constexpr Region kSelectedFrames = {1068, 120, 12, 288};
constexpr Region selectedFrame(int value, bool alternate)
{
    return {1068, 120 + 48 * value + (alternate ? 24 : 0), 12, 24};
}
constexpr Region frameState(int state, bool alternate)
{
    return {720 + 24 * state + (alternate ? 12 : 0), 756, 12, 24};
}

// ---- Panel frame (drawPanelFrame) -----------------------------------------------------
// Nine 4 x 4 pieces; the build copies variant v (theme value 3) to the frame slot.
constexpr int kPanelFrameColours = 6;
constexpr Region kPanelFrame = {1068, 36, 12, 12};
constexpr Region kPanelFrameVariants = {1068, 48, 12, 72};
constexpr Region panelFrameVariant(int value) { return {1068, 48 + 12 * value, 12, 12}; }

// ---- Background tile and wallpapers ---------------------------------------------------
constexpr Region kBackgroundTile = {984, 72, 64, 64};  // bp02 (264, 72): wallpaper 0
constexpr int kWallpapers = 12;                        // wallpaper 0 is the tile itself
constexpr Region kWallpaperColumn = {480, 0, 64, 704}; // bp02 pixels: wallpapers 1..11
constexpr Region wallpaper(int value) { return {480, 64 * (value - 1), 64, 64}; } // value >= 1, bp02

// ---- Faces of buttons (layout fields 7..10) -------------------------------------------
// Faces are copied at the face-area size: 12 w - 12 by 12 h - 12 pixels. A face of
// height H sits at the bottom of a 36-row gradient band (row 36 - H), ending on the
// button pair's level-0 end; a theme's caption colour reads on every level. Disabled
// faces are the same pictures in greys, kDisabledFaceOffset rows lower.
constexpr Region kFacePlain = {0, 0, 720, 72}; // two bands of the plain button background
constexpr int plainFaceY(int faceHeight) { return kGradientPeriod - faceHeight; } // 12..36 rows
constexpr int kDisabledFaceOffset = 468;

// Icon faces, in this order along each row.
enum Icon : int {
    kIconLeft,
    kIconRight,
    kIconUp,
    kIconDown,
    kIconPlus,
    kIconMinus,
    kIconClose,
    kIconCheck,
    kIconFirst,
    kIconLast,
    kIconPlay,
    kIconStop,
    kIconUndo,
    kIconRedo,
    kIconHeart,
    kIconStar,
    kIconCount
};
constexpr Region kIcons12 = {384, 96, 192, 12}; // faces of 2 x 2 buttons
constexpr Region kIcons24 = {0, 84, 384, 24};   // faces of 3 x 3 buttons
constexpr Region kIcons36 = {0, 108, 576, 36};  // faces of 4 x 4 buttons
constexpr Region iconFace(int icon, int size)   // size 12, 24 or 36
{
    return size == 12 ? Region{384 + 12 * icon, 96, 12, 12}
        : size == 24  ? Region{24 * icon, 84, 24, 24}
                      : Region{36 * icon, 108, 36, 36};
}

// Strip pieces: the square at the left of kinds 4, 7 and 10 (side 12 h - 12).
enum Strip : int {
    kStripBox,
    kStripBoxChecked,
    kStripRadio,
    kStripRadioOn,
    kStripBullet,
    kStripArrow,
    kStripCount
};
constexpr Region kStrips12 = {144, 168, 72, 12};
constexpr Region kStrips24 = {0, 156, 144, 24};
constexpr Region kStrips36 = {216, 144, 216, 36};
constexpr Region stripFace(int strip, int size)
{
    return size == 12 ? Region{144 + 12 * strip, 168, 12, 12}
        : size == 24  ? Region{24 * strip, 156, 24, 24}
                      : Region{216 + 36 * strip, 144, 36, 36};
}
constexpr Region disabledFace(Region face)
{
    return {face.x, face.y + kDisabledFaceOffset, face.width, face.height};
}

// ---- Garment faces (layout face name garment:N) ----------------------------------------
// The faces of the twelve base-garment buttons (3 cells high, up to 12 wide): the button
// background with the silhouette of the garment's template shape at the left, five to a
// gradient band. A narrower button takes the left part of its face.
constexpr int kGarmentFaceCount = 12;
constexpr int kGarmentFaceWidth = 132;
constexpr int kGarmentFaceHeight = 24;
constexpr int kGarmentFacesPerBand = 5;
constexpr Region kGarmentFaces = {0, 180, 660, 108}; // three bands of 36 rows
constexpr Region garmentFace(int garment)            // garment 1..12
{
    return {kGarmentFaceWidth * ((garment - 1) % kGarmentFacesPerBand),
        kGarmentFaces.y + kGradientPeriod * ((garment - 1) / kGarmentFacesPerBand) + kGradientPeriod -
            kGarmentFaceHeight,
        kGarmentFaceWidth, kGarmentFaceHeight};
}
// Where the silhouette lies in a garment face (face pixels).
constexpr Region kGarmentSilhouette = {2, 2, 18, 20};

// ---- Text field strip ------------------------------------------------------------------
constexpr Region kFieldStrip = {4, 324, 6, 36}; // stretched to the field area

// ---- Value-control thumbs (12 x 12 each, drawn masked) ---------------------------------
constexpr int kThumbSize = 12;
constexpr int kThumbPictureY = 348;  // normal pictures
constexpr int kThumbDisabledY = 360; // disabled pictures
constexpr int kThumbMaskY = 372;     // masks
constexpr int kThumbVertical = 624;  // value kind 4, centred on row 5
constexpr int kThumbSlider = 636;    // value kind 1, tip at (4, 0)
constexpr int kThumbUp = 648;        // value kind 3 and second thumbs, tip at (5, 0)
constexpr int kThumbDown = 660;      // first thumbs of kinds 6 and 8, tip at (5, 11)
constexpr int kThumbPad = 672;       // two-axis pads, centred on (5, 5)
constexpr int kWaitMarker = 684;     // the story's page-wait marker
constexpr Region kThumbPictures = {624, 348, 72, 12};
constexpr Region kThumbDisabled = {624, 360, 72, 12};
constexpr Region kThumbMasks = {624, 372, 72, 12};
// Bar thumbs (value kinds 2 and 7): rows 0..2 top cap, 3..8 middle (all rows alike,
// stretched), 9..11 bottom cap; copied, not masked.
constexpr Region kBarPicture = {696, 348, 12, 12};
constexpr Region kBarDisabled = {696, 360, 12, 12};
constexpr int kBarCap = 3;

// ---- Story -------------------------------------------------------------------------------
// Choice-page arrows, 12 x 24, masked: left picture, left hovered, right, right hovered.
constexpr Region kStoryArrows = {624, 324, 48, 24};
constexpr Region kStoryArrowMasks = {672, 444, 24, 24}; // left mask, then right mask
// Glyph strip: pixels whose red is not 0 are set in the speaker's colour.
constexpr Region kGlyphStrip = {468, 361, 148, 21};
constexpr int kGlyphCount = 9;
constexpr int kGlyphColumn[kGlyphCount] = {0, 12, 12, 44, 56, 56, 88, 113, 128};
constexpr int kGlyphWidth[kGlyphCount] = {12, 19, 32, 12, 19, 32, 25, 15, 20};

// ---- Browser and file marks ------------------------------------------------------------
constexpr Region kEmptyAccessory = {900, 156, 84, 84};
constexpr Region kFileIcon = {900, 240, 84, 84};
constexpr Region kFolderIcon = {984, 156, 84, 84};
constexpr Region kFolderRestricted = {588, 384, 84, 84};
constexpr Region kDefaultIcon = {900, 324, 84, 84};
constexpr Region kEditMark = {700, 372, 20, 24};
constexpr Region kEditMarkMask = {700, 396, 20, 24};
constexpr Region kPlayMark = {700, 420, 20, 24};
constexpr Region kPlayMarkMask = {700, 444, 20, 24};

// ---- Materials, progress, characters, accessories ----------------------------------------
constexpr Region kMaterialBlock = {1116, 0, 36, 36};      // read column by column, tiled
constexpr Region kPreviewBackground = {900, 580, 98, 98}; // read enlarged two times
constexpr Region kProgressBar = {1072, 408, 4, 16};       // stretched to the done width
// Character icons: each character's head and shoulders cut from her composed front view.
constexpr int kCharacterCount = 5;
constexpr Region kCharacterIcons = {900, 680, 200, 40};
constexpr Region characterIcon(int k) { return {900 + 40 * k, 680, 40, 40}; }
// Accessory sprites of the half-size preview; pure blue is transparent. The sprites
// themselves come with the accessories; the strip's last 16 rows at its left edge are
// under character icon 5.
constexpr Region kAccessoryStrip = {1080, 36, 120, 660};

// ---- Disabled pieces ------------------------------------------------------------------
// Disabled faces, the disabled frame, thumbs and bar and the restricted folder lie outside
// the keyed block; their pixels that are pure greys 1..254 are levels of the theme's
// disabled ramp (level 0 the panel, kDisabledFaceLevel the faded button face, 255 the
// muted frame ink) and are recoloured by the theme build; every other pixel is kept.
inline constexpr Region kDisabledPieces[] = {disabledFace(kFacePlain), disabledFace(kIcons12),
    disabledFace(kIcons24), disabledFace(kIcons36), disabledFace(kStrips12), disabledFace(kStrips24),
    disabledFace(kStrips36), disabledFace(kGarmentFaces), kFrameDisabled, kThumbDisabled, kBarDisabled,
    kFolderRestricted};
constexpr int kDisabledGreyFirst = 1, kDisabledGreyLast = 254;
constexpr int kDisabledFaceLevel = 64; // the faded face; below it toward the panel, above toward the ink
// The grey that stands for a disabled level 0..255, and back.
constexpr int disabledGrey(int level) { return kDisabledGreyFirst + (level * 253 + 127) / 255; }
constexpr int disabledLevel(int grey) { return ((grey - kDisabledGreyFirst) * 255 + 126) / 253; }
static_assert(disabledLevel(disabledGrey(0)) == 0 && disabledLevel(disabledGrey(255)) == 255);
static_assert(disabledGrey(255) == kDisabledGreyLast);

// ---- The table the tests walk ------------------------------------------------------------
inline constexpr Entry kInventory[] = {
    {"plain faces", kFacePlain, Source::Base1Keyed, Content::Art, "layouts: faces of caption buttons"},
    {"icons 12", kIcons12, Source::Base1Keyed, Content::Art, "layouts: faces of 2 x 2 buttons"},
    {"icons 24", kIcons24, Source::Base1Keyed, Content::Art, "layouts: faces of 3 x 3 buttons"},
    {"icons 36", kIcons36, Source::Base1Keyed, Content::Art, "layouts: faces of 4 x 4 buttons"},
    {"strips 12", kStrips12, Source::Base1Keyed, Content::Art, "layouts: strip pieces, kinds 4 7 10"},
    {"strips 24", kStrips24, Source::Base1Keyed, Content::Art, "layouts: strip pieces, kinds 4 7 10"},
    {"strips 36", kStrips36, Source::Base1Keyed, Content::Art, "layouts: strip pieces, kinds 4 7 10"},
    {"garment faces", kGarmentFaces, Source::Base1Keyed, Content::Art, "dressing room: base-garment buttons"},
    {"disabled plain faces", disabledFace(kFacePlain), Source::Base1Grey, Content::Art,
        "layouts: disabled faces"},
    {"disabled icons 12", disabledFace(kIcons12), Source::Base1Grey, Content::Art, "layouts: disabled faces"},
    {"disabled icons 24", disabledFace(kIcons24), Source::Base1Grey, Content::Art, "layouts: disabled faces"},
    {"disabled icons 36", disabledFace(kIcons36), Source::Base1Grey, Content::Art, "layouts: disabled faces"},
    {"disabled strips 12", disabledFace(kStrips12), Source::Base1Grey, Content::Art, "layouts: disabled faces"},
    {"disabled strips 24", disabledFace(kStrips24), Source::Base1Grey, Content::Art, "layouts: disabled faces"},
    {"disabled strips 36", disabledFace(kStrips36), Source::Base1Grey, Content::Art, "layouts: disabled faces"},
    {"disabled garment faces", disabledFace(kGarmentFaces), Source::Base1Grey, Content::Art,
        "layouts: disabled faces"},
    {"field strip", kFieldStrip, Source::Base1Keyed, Content::Art, "text fields: stretched under the text"},
    {"story arrows", kStoryArrows, Source::Base1Keyed, Content::Art, "story choices: page arrows, masked"},
    {"normal frame", kFrameNormal, Source::Base1Keyed, Content::Art, "theme build: copied to state 0"},
    {"pressed frame", kFramePressed, Source::Base1Keyed, Content::Art, "theme build: copied to state 2"},
    {"thumb pictures", kThumbPictures, Source::Base1Keyed, Content::Art, "value controls, story wait mark"},
    {"bar picture", kBarPicture, Source::Base1Keyed, Content::Art, "vertical sliders and scroll bars"},
    {"thumb disabled", kThumbDisabled, Source::Base1Grey, Content::Art, "value controls when disabled"},
    {"bar disabled", kBarDisabled, Source::Base1Grey, Content::Art, "bars when disabled"},
    {"thumb masks", kThumbMasks, Source::Base1, Content::Mask, "value controls, story wait mark"},
    {"glyph strip", kGlyphStrip, Source::Base1, Content::Art, "story text: long bar, wave, marks"},
    {"edit mark", kEditMark, Source::Base1, Content::Art, "browser: animation edit files"},
    {"edit mark mask", kEditMarkMask, Source::Base1, Content::Mask, "browser: animation edit files"},
    {"play mark", kPlayMark, Source::Base1, Content::Art, "browser: animation play files"},
    {"play mark mask", kPlayMarkMask, Source::Base1, Content::Mask, "browser: animation play files"},
    {"restricted folder", kFolderRestricted, Source::Base1Grey, Content::Art,
        "browser: folders under restriction"},
    {"disabled frame", kFrameDisabled, Source::Base1Grey, Content::Art, "theme build: copied to state 3"},
    {"story arrow masks", kStoryArrowMasks, Source::Base1, Content::Mask, "story choices: page arrows"},
    {"background tile", kBackgroundTile, Source::Base2Keyed, Content::Art, "fillBackgroundTiles"},
    {"wallpapers", kWallpaperColumn, Source::Wallpaper, Content::Art, "theme build: wallpaper 1..11"},
    {"panel frame", kPanelFrame, Source::Built, Content::Art, "drawPanelFrame"},
    {"panel frame colours", kPanelFrameVariants, Source::Base2, Content::Art, "theme build: value 3"},
    {"selected frames", kSelectedFrames, Source::Base2, Content::Art, "theme build: value 9, state 1"},
    {"button frames", kButtonFrames, Source::Built, Content::Art, "button look: frames of all states"},
    {"progress bar", kProgressBar, Source::Base2, Content::Art, "try-on progress"},
    {"empty accessory", kEmptyAccessory, Source::Base2Keyed, Content::Art, "dressing room: no accessory"},
    {"file icon", kFileIcon, Source::Base2Keyed, Content::Art, "browser: file waiting for preview"},
    {"folder icon", kFolderIcon, Source::Base2Keyed, Content::Art, "browser: folders"},
    {"default icon", kDefaultIcon, Source::Base2, Content::Art, "browser: edit file without garment"},
    {"material block", kMaterialBlock, Source::Base2, Content::Art, "readPixelBlock, swatch background"},
    {"preview background", kPreviewBackground, Source::Base2, Content::Art, "materials: preview"},
    {"character icons", kCharacterIcons, Source::Base2, Content::Art, "character choice, story, accessories"},
    {"accessory strip", kAccessoryStrip, Source::Base2, Content::Art, "accessory preview pieces"},
};

} // namespace ui::parts
