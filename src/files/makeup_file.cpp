// Reading and writing makeup files, and the swatch picture the browser shows
// for one.
#include "files/makeup_file.h"

#include "files/file_bytes.h"
#include "files/file_header.h"

#include <cstring>

namespace files {

namespace {

constexpr int kFlagRecords = 4; // records 5..8 give header bits 0..3
constexpr int kFirstFlagRecord = 4;

} // namespace

int makeupHeaderValue(const wardrobe::MakeupSet& set)
{
    int value = 0;
    for (int j = 0; j < kFlagRecords; ++j)
        if (set[std::size_t(kFirstFlagRecord + j)].enabled != 0)
            value |= 1 << j;
    return value;
}

std::string encodeMakeupFile(const wardrobe::MakeupSet& set)
{
    std::string bytes(kMakeupFileBytes, '\0');
    std::uint8_t* b = bytesOf(bytes);
    encodeHeader(FileKind::Makeup, std::int16_t(makeupHeaderValue(set)), b);
    for (int r = 0; r < wardrobe::kMakeupRegions; ++r)
        wardrobe::encodeMakeupRecord(set[std::size_t(r)],
                                     b + kMakeupBodyOffset + std::size_t(r) * wardrobe::kMakeupRecordBytes);
    return bytes;
}

FileResult decodeMakeupFile(std::string_view bytes, wardrobe::MakeupSet& out)
{
    if (bytes.size() != kMakeupFileBytes || !hasMagic(bytes, FileKind::Makeup))
        return failed(kMsgInvalid);
    wardrobe::MakeupSet set;
    for (int r = 0; r < wardrobe::kMakeupRegions; ++r) {
        const std::uint8_t* p = bytesOf(bytes) + kMakeupBodyOffset + std::size_t(r) * wardrobe::kMakeupRecordBytes;
        set[std::size_t(r)] = wardrobe::decodeMakeupRecord(p);
        // The decoder holds each field to its range; a record it had to change is
        // not one the makeup screen wrote.
        std::uint8_t again[wardrobe::kMakeupRecordBytes];
        wardrobe::encodeMakeupRecord(set[std::size_t(r)], again);
        if (std::memcmp(again, p, sizeof again) != 0)
            return failed(kMsgInvalid);
    }
    out = set;
    return succeeded();
}

FileResult writeMakeupFile(const std::filesystem::path& path, const wardrobe::MakeupSet& set)
{
    return writeFileBytes(path, encodeMakeupFile(set));
}

FileResult readMakeupFile(const std::filesystem::path& path, wardrobe::MakeupSet& out)
{
    return readFileWith(path, kMakeupFileBytes, [&](std::string_view b) { return decodeMakeupFile(b, out); });
}

void drawMakeupPreview(const wardrobe::MakeupSet& set, raster::Surface& preview)
{
    if (preview.width != kPreviewSide || preview.height != kPreviewSide || preview.format != raster::PixelFormat::Bgr24)
        preview = makePreviewSurface();
    const raster::Colour paper = raster::rgb(250, 244, 238);
    const raster::Colour frame = raster::rgb(150, 128, 120);
    const raster::Colour unused = raster::rgb(214, 208, 204);
    raster::fillRect(preview, 0, 0, kPreviewSide, kPreviewSide, paper);
    // Eight bands of 9 pixels with 1-pixel gaps, framed; each band runs the
    // region's colours from its darkest level on the left to its lightest on the
    // right.
    constexpr int kLeft = 5, kTop = 3, kBandWidth = 74, kBand = 9, kGap = 1;
    for (int r = 0; r < wardrobe::kMakeupRegions; ++r) {
        const int y = kTop + r * (kBand + kGap);
        raster::frameRect(preview, {kLeft - 1, y - 1, kBandWidth + 2, kBand + 2}, frame);
        raster::Colour table[256];
        const wardrobe::MakeupRecord& rec = set[std::size_t(r)];
        if (rec.enabled)
            wardrobe::fillMakeupTable(rec, table);
        for (int x = 0; x < kBandWidth; ++x) {
            const raster::Colour c = rec.enabled ? table[x * 255 / (kBandWidth - 1)] : unused;
            raster::fillRect(preview, kLeft + x, y, 1, kBand, c);
        }
    }
}

} // namespace files
