// The common header and stored preview, and the picture check, read from the
// first bytes of a file so that listing a folder never reads a body it does not
// need.
#include "files/file_header.h"

#include "files/file_bytes.h"
#include "files/makeup_file.h"
#include "files/previews.h"
#include "raster/bmp.h"

#include <cstring>

namespace files {

namespace {

// Reads and writes the start of user files and turns it into what a listing needs: a value, a size
// for pictures and, on request, a preview. readHeader takes one of three routes by kind: pictures
// are judged from their bitmap header, makeup files are decoded whole, and the other kinds need
// only the common header, plus the stored preview when asked for. The 26 bytes here reach just
// past the height field at offset 22.
constexpr std::size_t kBitmapCheckBytes = 26; // file header, header size, width, height
constexpr std::uint32_t kInfoHeaderBytes = 40;

// Builds a little-endian number byte by byte, so alignment and host byte order do not matter.
// Widening before the shift keeps the top byte out of the sign bit of an int.
std::uint32_t load32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

} // namespace

// Only the high byte carries the sign: bytes 0x01 0xF4 give 256 + 244 = 500, and 0xFF 0xFE give
// -256 + 254 = -2.
std::int16_t decodeHeaderValue(const std::uint8_t* b) { return std::int16_t(int(std::int8_t(b[4])) * 256 + b[5]); }

void encodeHeader(FileKind kind, std::int16_t value, std::uint8_t* b)
{
    // Clearing first provides the two zero bytes at the end and fills up a magic shorter than four
    // letters.
    std::memset(b, 0, kHeaderBytes);
    const std::string_view magic = magicOf(kind);
    std::memcpy(b, magic.data(), std::min<std::size_t>(magic.size(), 4));
    const std::uint16_t v = std::uint16_t(value);
    b[4] = std::uint8_t(v >> 8);
    b[5] = std::uint8_t(v & 0xff);
}

int readHeaderValue(const std::filesystem::path& path, FileKind kind)
{
    if (kind == FileKind::Picture || kind == FileKind::None)
        return -1;
    std::string head;
    // hasMagic also demands all 8 bytes, so the value bytes exist when they are decoded. A stored
    // value of -1 cannot be told from a failure.
    if (readFileStart(path, kHeaderBytes, head) != ReadStatus::Ok || !hasMagic(head, kind))
        return -1;
    return decodeHeaderValue(bytesOf(head));
}

raster::Surface makePreviewSurface()
{
    return raster::makeSurface(kPreviewSide, kPreviewSide, raster::PixelFormat::Bgr24);
}

// The caller must supply all 21168 bytes. A surface of the wrong size or format is replaced, while
// a fitting one is reused.
void decodePreview(const std::uint8_t* bytes, raster::Surface& preview)
{
    if (preview.width != kPreviewSide || preview.height != kPreviewSide || preview.format != raster::PixelFormat::Bgr24)
        preview = makePreviewSurface();
    for (int y = 0; y < kPreviewSide; ++y)
        std::memcpy(raster::rowBytes(preview, y), bytes + std::size_t(y) * kPreviewRowBytes, kPreviewRowBytes);
}

void encodePreview(const raster::Surface& preview, std::uint8_t* bytes)
{
    for (int y = 0; y < kPreviewSide; ++y) {
        std::uint8_t* row = bytes + std::size_t(y) * kPreviewRowBytes;
        for (int x = 0; x < kPreviewSide; ++x) {
            // A preview smaller than 84 x 84 (or none) leaves black where it has no
            // pixel.
            const raster::Colour c = raster::contains(preview, x, y) ? raster::pixelAt(preview, x, y) : 0;
            row[3 * x] = std::uint8_t(raster::blue(c));
            row[3 * x + 1] = std::uint8_t(raster::green(c));
            row[3 * x + 2] = std::uint8_t(raster::red(c));
        }
    }
}

// The size test comes first because the later tests and loads reach up to offset 25. Each early
// return hands back the default result of -1.
PictureCheck checkPictureBytes(const std::uint8_t* data, std::size_t size)
{
    PictureCheck c;
    if (size < kBitmapCheckBytes || data[0] != 'B' || data[1] != 'M' || load32(data + 14) != kInfoHeaderBytes)
        return c;
    const std::int32_t width = std::int32_t(load32(data + 18));
    // Height is read as signed, then widened before it is negated, because the lowest 32-bit value
    // has no positive counterpart in 32 bits.
    const std::int32_t height = std::int32_t(load32(data + 22));
    // A top-down picture stores its height negated.
    const long long rows = height < 0 ? -static_cast<long long>(height) : height;
    if (width <= 0 || rows == 0 || width > raster::kMaxBitmapSide || rows > raster::kMaxBitmapSide)
        return c;
    c.width = width;
    c.height = int(rows);
    c.result = width == 1024 && rows == 768 ? 0 : 1;
    return c;
}

PictureCheck checkPicture(const std::filesystem::path& path)
{
    std::string head;
    if (readFileStart(path, kBitmapCheckBytes, head) != ReadStatus::Ok)
        return {};
    return checkPictureBytes(bytesOf(head), head.size());
}

// The exact 1024 x 768 case must come first, or its width would give 9. An 800 x 600 picture gives
// 9, 640 x 480 gives 640 / 84 = 7, and anything with a larger side below 168 gives 1.
int previewFactor(int width, int height)
{
    const int larger = std::max(width, height);
    if (width == 1024 && height == 768)
        return 8;
    if (larger > 767)
        return 9;
    const int f = std::min(larger, 768) / kPreviewSide;
    return f <= 1 ? 1 : f;
}

// Everything is collected in got and copied to info as the last step, after the checks that can
// fail.
FileResult readHeader(const std::filesystem::path& path, FileKind kind, HeaderInfo& info, raster::Surface* preview84)
{
    HeaderInfo got;
    got.kind = kind;
    if (kind == FileKind::Picture) {
        std::string head;
        const ReadStatus s = readFileStart(path, kBitmapCheckBytes, head);
        if (s == ReadStatus::Missing)
            return failed(kMsgGone);
        // A file that exists but cannot be read gets the default check, whose -1 leads to the same
        // message as a file that is no bitmap.
        const PictureCheck check = s == ReadStatus::Ok ? checkPictureBytes(bytesOf(head), head.size()) : PictureCheck{};
        if (check.result < 0)
            return failed(kMsgNotBitmap);
        got.value = check.result;
        got.width = check.width;
        got.height = check.height;
        // Only a preview needs the pixels; a plain listing stops after the 26 header bytes.
        if (preview84) {
            raster::Image picture;
            if (raster::readBmpFile(path, picture) != raster::BmpError::None)
                return failed(kMsgNotBitmap);
            previewFromPicture(picture, *preview84);
        }
        info = got;
        return succeeded();
    }
    if (kind == FileKind::Makeup) {
        std::string bytes;
        // Makeup files store no preview, so the swatches come from the decoded body. The body is
        // decoded even when no preview is wanted, so a damaged file is refused either way.
        const ReadStatus s = readWholeFile(path, kMakeupFileBytes, bytes);
        if (s == ReadStatus::Missing)
            return failed(kMsgGone);
        wardrobe::MakeupSet set;
        if (s != ReadStatus::Ok)
            return failed(kMsgInvalid);
        if (FileResult r = decodeMakeupFile(bytes, set); !r)
            return r;
        got.value = decodeHeaderValue(bytesOf(bytes));
        if (preview84)
            drawMakeupPreview(set, *preview84);
        info = got;
        return succeeded();
    }
    if (kind == FileKind::None)
        return failed(kMsgInvalid);
    std::string head;
    const ReadStatus s = readFileStart(path, preview84 ? kBodyOffset : kHeaderBytes, head);
    if (s == ReadStatus::Missing)
        return failed(kMsgGone);
    // hasMagic guarantees only 8 bytes. The length test makes sure the whole preview is present
    // before decodePreview copies it.
    if (s != ReadStatus::Ok || !hasMagic(head, kind) || head.size() < (preview84 ? kBodyOffset : kHeaderBytes))
        return failed(kMsgInvalid);
    got.value = decodeHeaderValue(bytesOf(head));
    if (preview84)
        decodePreview(bytesOf(head) + kHeaderBytes, *preview84);
    info = got;
    return succeeded();
}

} // namespace files
