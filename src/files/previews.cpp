// The previews each writer stores and the browser shows for pictures:
// block-average shrinks of the editor's preview area or of a picture, and the
// animation marks stamped over them.
#include "files/previews.h"

#include "files/file_bytes.h"
#include "files/file_header.h"

#include <algorithm>

namespace files {

namespace {

constexpr int kFieldWidth = 1024; // pictures are previewed as laid on the 1024 x 768 screen
constexpr int kFieldHeight = 768;
constexpr raster::Rect kDefaultIcon = {900, 324, 84, 84};
// The mark covers rows 58 to 81 and columns 2 to 21, which keeps it inside the 84 x 84 preview.
constexpr raster::Point kMarkAt = {2, 58};
constexpr int kMarkWidth = 20, kMarkHeight = 24;
// In the parts picture each mask lies directly below its mark, one mark height down: 372 + 24 =
// 396 and 420 + 24 = 444.
constexpr raster::Point kEditMark = {700, 372}, kEditMask = {700, 396};
constexpr raster::Point kPlayMark = {700, 420}, kPlayMask = {700, 444};

// A surface that already fits keeps its old pixels, so callers must paint the whole preview
// themselves.
void ensurePreview(raster::Surface& s)
{
    if (s.width != kPreviewSide || s.height != kPreviewSide || s.format != raster::PixelFormat::Bgr24)
        s = makePreviewSurface();
}

// Pixel (i, j) of the preview is the average of the f x f block at (x + i f, y
// + j f); sample(X, Y) gives a source pixel.
template <typename Sample>
void shrinkInto(raster::Surface& out, int x, int y, int f, Sample sample)
{
    ensurePreview(out);
    const int area = f * f;
    for (int j = 0; j < kPreviewSide; ++j) {
        for (int i = 0; i < kPreviewSide; ++i) {
            int r = 0, g = 0, b = 0;
            for (int v = 0; v < f; ++v)
                for (int u = 0; u < f; ++u) {
                    const raster::Colour c = sample(x + i * f + u, y + j * f + v);
                    r += raster::red(c);
                    g += raster::green(c);
                    b += raster::blue(c);
                }
            raster::setPixelAt(out, i, j, raster::rgb(r / area, g / area, b / area));
        }
    }
}

// mask comes before mark, and both are plain points, so swapping them would still compile.
void stampMark(raster::Surface& preview, const raster::Surface& parts, raster::Point mask, raster::Point mark)
{
    raster::maskedCopy(preview, kMarkAt.x, kMarkAt.y, kMarkWidth, kMarkHeight, parts, mask.x, mask.y, mark.x, mark.y);
}

void defaultIcon(const raster::Surface& parts, raster::Surface& preview)
{
    ensurePreview(preview);
    raster::fillRect(preview, 0, 0, kPreviewSide, kPreviewSide, raster::rgb(255, 255, 255));
    raster::blockCopy(preview, 0, 0, kDefaultIcon.width, kDefaultIcon.height, parts, kDefaultIcon.x, kDefaultIcon.y);
}

} // namespace

void previewFromEditorArea(const raster::Surface& pixel, raster::Surface& preview84)
{
    // The last sample is at 4 + 83 * 4 + 3 = 339, which gives the 336-pixel square. Points outside
    // the surface count as white.
    shrinkInto(preview84, 4, 4, 4, [&](int x, int y) {
        return raster::contains(pixel, x, y) ? raster::pixelAt(pixel, x, y) : raster::rgb(255, 255, 255);
    });
}

void previewFromPicture(const raster::Image& picture, raster::Surface& preview84)
{
    const int f = previewFactor(picture.width, picture.height);
    // Where the picture lies on the field: a smaller one centred, a larger one
    // showing its middle.
    auto span = [](int size, int field, int& from, int& to) {
        // A picture 800 wide gives from 0 and to 112, a margin on each side; one 1600 wide gives
        // from 288 and to 0, cutting off both edges.
        from = size > field ? (size - field) / 2 : 0;
        to = size > field ? 0 : (field - size) / 2;
    };
    int fromX, toX, fromY, toY;
    span(picture.width, kFieldWidth, fromX, toX);
    span(picture.height, kFieldHeight, fromY, toY);
    const int side = kPreviewSide * f;
    // For a 1024 x 768 picture at factor 8 the side is 672, so the square starts at (176, 48).
    shrinkInto(preview84, (kFieldWidth - side) / 2, (kFieldHeight - side) / 2, f, [&](int X, int Y) -> raster::Colour {
        // Turns a field position back into a picture position: at 800 wide, X = 112 is column 0
        // and X = 111 falls outside, so it is black.
        const int px = X - toX + fromX, py = Y - toY + fromY;
        // The field test is needed beside the picture test: at 1600 wide, X = -1 would map to the
        // existing column 287, yet it lies off the screen and must be black.
        if (X < 0 || Y < 0 || X >= kFieldWidth || Y >= kFieldHeight || px < 0 || py < 0 || px >= picture.width ||
            py >= picture.height)
            return 0;
        return picture.pixels[std::size_t(py) * std::size_t(picture.width) + std::size_t(px)];
    });
}

void animationEditPreview(const anim::AnimationEdit& edit, const std::filesystem::path& folder,
                          const raster::Surface& parts, raster::Surface& preview84)
{
    // Only the first ordinary row counts. If its garment cannot be used, later rows are not tried
    // and the default icon is shown.
    const auto first = std::find_if(edit.rows.begin(), edit.rows.end(),
                                    [](const anim::Row& r) { return r.kind == anim::kOrdinaryRow; });
    bool taken = false;
    // The name is tested before it becomes part of a path.
    if (first != edit.rows.end() && !first->garment.empty() && first->garment != anim::kNoneName &&
        anim::validRowName(first->garment)) {
        HeaderInfo info;
        const std::filesystem::path garmentFile =
            folder / (first->garment + std::string(extensionOf(FileKind::Garment)));
        taken = bool(readHeader(garmentFile, FileKind::Garment, info, &preview84));
    }
    if (!taken)
        defaultIcon(parts, preview84);
    // Stamped last in either case, since the garment preview or the icon would otherwise cover the
    // mark.
    stampMark(preview84, parts, kEditMask, kEditMark);
}

void animationPlayPreview(const std::filesystem::path& firstFrame, const raster::Surface& parts,
                          raster::Surface& preview84)
{
    raster::Image picture;
    if (raster::readBmpFile(firstFrame, picture) == raster::BmpError::None) {
        previewFromPicture(picture, preview84);
    } else {
        ensurePreview(preview84);
        // ensurePreview does not clear a surface that already fits, so without this fill an
        // earlier picture would show through.
        raster::fillRect(preview84, 0, 0, kPreviewSide, kPreviewSide, 0);
    }
    stampMark(preview84, parts, kPlayMask, kPlayMark);
}

} // namespace files
