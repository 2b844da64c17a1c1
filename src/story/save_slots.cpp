// Save slots on disk: the slot text and its checks, reading, writing, copying and
// deleting slot files and their pictures.
#include "story/save_slots.h"

#include "base/atomic_file.h"
#include "base/utf8.h"
#include "platform/file_time.h"
#include "platform/trash.h"
#include "raster/bmp.h"
#include "story/scenario_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace story {

namespace {

// Turns a save point into lines of text and back, and keeps the slot files with their pictures.
// Reading runs from a size limit through the range checks of parseSlot to fitsScenario, and the
// caller's save point is replaced only when all of them pass. The text file decides whether a slot
// exists; a picture that cannot be read, written or copied does not make the operation fail.
// formatSlot and parseSlot must agree on the order of lines, and packSceneFlags and
// unpackSceneFlags on the bits.
constexpr int kLastSpeaker = 4;
constexpr int kLastPicture = 99;  // backgrounds "jdNN.dat" and sheets "tcNN.dat"
constexpr int kLastTrack = 99;    // music "mmNN.dat"
constexpr int kKeyLockShift = 8;
constexpr std::uint32_t kKeyLockBits = 0x1FF;
// Works out to 0x1FF1F: bits 0..4 and 8..16. Bits 5..7 belong to nothing, and unpackSceneFlags
// refuses a value that has one of them set.
constexpr std::uint32_t kKnownFlags = 0x1F | (kKeyLockBits << kKeyLockShift);
constexpr std::uintmax_t kMaxSlotFileBytes = 64 * 1024; // far more than any slot needs

// The pattern must hold exactly one int conversion, which the slot number fills; a result longer
// than 31 characters would be cut.
std::string numbered(const char* pattern, int slot)
{
    char name[32];
    std::snprintf(name, sizeof name, pattern, slot);
    return name;
}

// The lines of a text split at LF, one CR before each LF dropped; a final line break
// gives no empty line after it.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A whole number: an optional '-' and at most ten digits, nothing else, within low..high.
bool number(std::string_view text, long low, long high, long& out)
{
    // Ten digits reach at most 9999999999, which a long long holds, so the sum below cannot
    // overflow before the range is checked. Leading zeros count towards the ten.
    constexpr std::size_t kMaxDigits = 10;
    std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.size() > kMaxDigits)
        return false;
    long long v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    // The sizes differ only when a minus sign was taken off the front.
    if (digits.size() != text.size())
        v = -v;
    if (v < low || v > high)
        return false;
    out = long(v);
    return true;
}

// Leaves out untouched on failure. The cast is unchecked, so low..high must lie within what T can
// hold.
template <class T> bool numberInto(std::string_view text, long low, long high, T& out)
{
    long v = 0;
    if (!number(text, low, high, v))
        return false;
    out = T(v);
    return true;
}

// The limit counts bytes, not characters. An empty text passes; a single malformed sequence or
// control character refuses the whole text, and out is assigned only after the last character was
// checked.
bool slotText(std::string_view text, std::string& out)
{
    if (text.size() > kMaxSlotText)
        return false;
    for (std::size_t at = 0; at < text.size();) {
        base::Utf8Char c = base::decodeUtf8At(text, at);
        if (!c.valid || c.codePoint < 0x20 || c.codePoint == 0x7F)
            return false;
        at += std::size_t(c.length);
    }
    out = std::string(text);
    return true;
}

bool readWhole(const std::filesystem::path& file, std::string& out)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    // The size is asked before opening, so a huge file is not pulled into memory. copySlot reads
    // pictures through here too: 128 x 96 pixels at 3 bytes are 36864 bytes, below the limit of
    // 65536.
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxSlotFileBytes)
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A bitmap of another size is treated like an unreadable one. The surface is made only after that
// check, so out stays as it was on failure.
bool readPicture(const std::filesystem::path& file, raster::Surface& out)
{
    raster::Image image;
    if (raster::readBmpFile(file, image) != raster::BmpError::None || image.width != kSlotPictureWidth ||
        image.height != kSlotPictureHeight)
        return false;
    out = raster::makeSurface(image.width, image.height);
    // The image holds its pixels row after row: x 2, y 1 is found at 1 * 128 + 2 = 130.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            raster::setPixelAt(out, x, y, image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)]);
    return true;
}

// Judged by size alone; any other size counts as having no picture, and writeSlot then removes the
// old one.
bool hasPicture(const raster::Surface& s)
{
    return s.width == kSlotPictureWidth && s.height == kSlotPictureHeight;
}

void removeQuietly(const std::filesystem::path& file)
{
    // With an error code the call does not throw for a file system error, and a file that is not
    // there is no error at all.
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

} // namespace

std::filesystem::path slotFile(const std::filesystem::path& saveFolder, int slot)
{
    return saveFolder / numbered("savedata%d.dat", slot);
}

std::filesystem::path slotPictureFile(const std::filesystem::path& saveFolder, int slot)
{
    return saveFolder / numbered("savedata%d.bmp", slot);
}

// Example: gauge kind 1, name plate and text window on, waiting on, and key lock 3 give 1 + 4 + 8
// + 0x300 = 781. The highest possible result is 0x1FF1F, so the signed value is not negative.
std::int32_t packSceneFlags(const Scene& scene)
{
    std::uint32_t flags = std::uint32_t(scene.gaugeKind) & 3;
    flags |= scene.namePlateOn ? 4u : 0u;
    flags |= scene.textWindowOn ? 8u : 0u;
    flags |= scene.noWait ? 16u : 0u;
    flags |= (std::uint32_t(scene.keyLock) & kKeyLockBits) << kKeyLockShift;
    return std::int32_t(flags);
}

bool unpackSceneFlags(std::int32_t flags, Scene& scene)
{
    std::uint32_t f = std::uint32_t(flags);
    // All tests come before the first assignment, which is what leaves the scene alone on refusal.
    // The value 32, for instance, sets bit 5 and fails.
    if (flags < 0 || (f & ~kKnownFlags) != 0 || (f & 3) == 3)
        return false;
    scene.gaugeKind = std::int16_t(f & 3);
    scene.namePlateOn = (f & 4) != 0;
    scene.textWindowOn = (f & 8) != 0;
    scene.noWait = (f & 16) != 0;
    scene.keyLock = std::uint16_t((f >> kKeyLockShift) & kKeyLockBits);
    return true;
}

// The order of the lines here is the order of l[0] to l[16] in parseSlot. A line added or moved
// must change in both places, and a new count in kSlotLineCount too.
std::string formatSlot(const SavePoint& sp)
{
    const Scene& sc = sp.scene;
    std::string out;
    auto line = [&out](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    auto value = [&line](long v) { line(std::to_string(v)); };
    value(sp.scenario);
    line(sc.caption);
    line(sc.name);
    // Register 0 is written twice, here and as the first entry of the register list; parseSlot
    // refuses a text in which the two differ.
    value(sp.registers[0]);
    value(sc.gaugeShown);
    value(packSceneFlags(sc));
    value(sc.speaker);
    value(sc.background);
    value(sc.sheet);
    value(sc.pose);
    value(sp.cache.label);
    value(sp.cache.previousLabel);
    value(sp.cache.position);
    value(sp.cache.previousPosition);
    value(sp.position);
    value(sc.musicTrack);
    std::string registers;
    for (std::size_t i = 0; i < sp.registers.size(); ++i) {
        // Commas stand only between values. One at the end would give parseSlot an extra empty
        // field and a wrong count.
        if (i > 0)
            registers += ',';
        registers += std::to_string(sp.registers[i]);
    }
    line(registers);
    return out;
}

bool parseSlot(std::string_view text, SavePoint& out)
{
    std::vector<std::string_view> l = splitLines(text);
    // The fixed indexes up to l[16] below rely on this count.
    if (l.size() != std::size_t(kSlotLineCount))
        return false;
    // Everything is parsed into a local save point, so a failure at any later line leaves out as
    // it came in.
    SavePoint sp;
    Scene& sc = sp.scene;
    constexpr long kShortLow = -32768, kShortHigh = 32767, kPositionHigh = 0x7FFFFFFF;
    std::int16_t register0 = 0;
    std::int32_t flags = 0;
    // The chain stops at the first bad line. Its order matters for the flags, which must be read
    // before unpackSceneFlags spreads them over the scene. The two cached labels may be -1 for an
    // empty entry. Positions are only checked for sign and size here; fitsScenario compares them
    // with the real text.
    bool ok = numberInto(l[0], 1, kLastScenario, sp.scenario) && slotText(l[1], sc.caption) &&
              slotText(l[2], sc.name) && numberInto(l[3], kShortLow, kShortHigh, register0) &&
              numberInto(l[4], 0, 100, sc.gaugeShown) && numberInto(l[5], 0, kPositionHigh, flags) &&
              unpackSceneFlags(flags, sc) && numberInto(l[6], 0, kLastSpeaker, sc.speaker) &&
              numberInto(l[7], 0, kLastPicture, sc.background) && numberInto(l[8], 0, kLastPicture, sc.sheet) &&
              numberInto(l[9], 0, kShortHigh, sc.pose) && numberInto(l[10], -1, kLastLabel, sp.cache.label) &&
              numberInto(l[11], -1, kLastLabel, sp.cache.previousLabel) &&
              numberInto(l[12], 0, kPositionHigh, sp.cache.position) &&
              numberInto(l[13], 0, kPositionHigh, sp.cache.previousPosition) &&
              numberInto(l[14], 0, kPositionHigh, sp.position) && numberInto(l[15], 0, kLastTrack, sc.musicTrack);
    if (!ok)
        return false;
    std::vector<std::string_view> fields;
    std::string_view rest = l[16];
    // Splitting at n commas gives n + 1 fields; an empty line still gives one empty field.
    for (;;) {
        std::size_t comma = rest.find(',');
        fields.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // Must come before the loop, which uses the field's index for the registers as well.
    if (fields.size() != sp.registers.size())
        return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!numberInto(fields[i], kShortLow, kShortHigh, sp.registers[i]))
            return false;
    if (sp.registers[0] != register0)
        return false;
    // The text holds no picture, so the one the caller has is carried over before the whole object
    // is replaced.
    sp.picture = std::move(out.picture);
    out = std::move(sp);
    return true;
}

bool fitsScenario(const SavePoint& sp, std::string_view scenario)
{
    auto size = std::int64_t(scenario.size());
    auto boundary = [&](std::int64_t at) {
        // In UTF-8 a byte of the form 10xxxxxx continues a character, so a position on one would
        // cut it in two. For a two-byte character at 0, position 1 is refused and 2 is accepted.
        // The very end of the text is allowed.
        return at >= 0 && at <= size && (at == size || (std::uint8_t(scenario[std::size_t(at)]) & 0xC0) != 0x80);
    };
    auto lineStart = [&](int label, std::int64_t at) {
        // A negative label marks an unused cache entry, whose position is not looked at. Unlike
        // the reading position, a label's line cannot start at the end of the text.
        return label < 0 || (at >= 0 && at < size && (at == 0 || scenario[std::size_t(at - 1)] == '\n'));
    };
    return size > 0 && boundary(sp.position) && lineStart(sp.cache.label, sp.cache.position) &&
           lineStart(sp.cache.previousLabel, sp.cache.previousPosition);
}

SlotRead readSlot(const std::filesystem::path& saveFolder, int slot, const std::filesystem::path& dataDir,
                  SavePoint& out)
{
    std::filesystem::path file = slotFile(saveFolder, slot);
    std::error_code ec;
    // symlink_status looks at the link itself, so a link pointing nowhere counts as present and
    // ends up Invalid instead of passing for an empty slot.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return SlotRead::Missing;
    std::string text;
    SavePoint sp;
    if (!readWhole(file, text) || !parseSlot(text, sp))
        return SlotRead::Invalid;
    std::string scenario;
    // parseSlot has already held the scenario number to 1..99; here the file itself must be
    // readable, since the positions mean nothing without its text.
    if (!readScenario(dataDir, sp.scenario, scenario) || !fitsScenario(sp, scenario))
        return SlotRead::Invalid;
    if (!readPicture(slotPictureFile(saveFolder, slot), sp.picture))
        sp.picture = {};
    out = std::move(sp);
    return SlotRead::Loaded;
}

bool writeSlot(const std::filesystem::path& saveFolder, int slot, const SavePoint& sp)
{
    std::error_code ec;
    // The error is not looked at, because a folder that could not be made shows up as a failed
    // write on the next line.
    std::filesystem::create_directories(saveFolder, ec);
    // The text goes first: when it fails, the old text and the old picture are both still in place
    // and belong together.
    if (!base::writeFileAtomically(slotFile(saveFolder, slot), formatSlot(sp)))
        return false;
    // The picture is an extra: a slot whose picture could not be written shows an empty frame.
    std::filesystem::path picture = slotPictureFile(saveFolder, slot);
    // Removing the old picture after a failed write keeps the new slot from showing the screen of
    // an earlier save.
    if (!hasPicture(sp.picture) ||
        raster::writeBmpFile(picture, sp.picture, kSlotPictureWidth, kSlotPictureHeight) != raster::BmpError::None)
        removeQuietly(picture);
    return true;
}

bool loadAllowed(const app::Settings& settings, int scenario)
{
    constexpr int kMaskBits = 16;
    // The mask has sixteen bits, so scenarios 17..99 are refused even when their slot is valid.
    // The check also keeps the shift below within 0..15.
    if (scenario < 1 || scenario > kMaskBits)
        return false;
    // Scenario 3 needs bit 2, the mask value 4. The cast cuts the mask to sixteen bits before it
    // is shifted.
    return (std::uint16_t(settings.storyMask1) >> (scenario - 1) & 1u) != 0;
}

CopyResult copySlot(const std::filesystem::path& saveFolder, int from, int to)
{
    if (from == to)
        return CopyResult::SameSlot;
    std::filesystem::path source = slotFile(saveFolder, from);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(source, ec)))
        return CopyResult::NoSource;
    std::string text;
    // The bytes are copied unparsed, so a damaged slot is copied as it is and readSlot judges it
    // at loading.
    if (!readWhole(source, text) || !base::writeFileAtomically(slotFile(saveFolder, to), text))
        return CopyResult::Failed;
    std::string picture;
    std::filesystem::path target = slotPictureFile(saveFolder, to);
    // When the source has no picture, the target's old one must go, or the copy would show the
    // slot it replaced.
    if (!readWhole(slotPictureFile(saveFolder, from), picture) || !base::writeFileAtomically(target, picture))
        removeQuietly(target);
    return CopyResult::Copied;
}

DeleteResult deleteSlot(const std::filesystem::path& saveFolder, int slot)
{
    std::filesystem::path file = slotFile(saveFolder, slot);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return DeleteResult::Missing;
    // The slot file moves first; when the Trash refuses it, the picture has not been touched.
    if (!platform::moveToTrash(file).moved)
        return DeleteResult::TrashFailed;
    // The picture goes with it, so that restoring the slot from the Trash brings both back.
    std::filesystem::path picture = slotPictureFile(saveFolder, slot);
    // A picture the Trash refuses is deleted outright, so none stays behind beside an empty slot.
    if (std::filesystem::exists(std::filesystem::symlink_status(picture, ec)) && !platform::moveToTrash(picture).moved)
        removeQuietly(picture);
    return DeleteResult::Deleted;
}

// Reads the area of 128 * 8 = 1024 by 96 * 8 = 768 pixels from the top left corner, so the screen
// must be at least that large.
raster::Surface shrinkScreen(const raster::Surface& screen)
{
    constexpr int kBlock = 8;
    raster::Surface out = raster::makeSurface(kSlotPictureWidth, kSlotPictureHeight);
    for (int y = 0; y < kSlotPictureHeight; ++y)
        for (int x = 0; x < kSlotPictureWidth; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < kBlock; ++dy)
                for (int dx = 0; dx < kBlock; ++dx) {
                    raster::Colour c = raster::readPixel(screen, x * kBlock + dx, y * kBlock + dy);
                    r += raster::red(c);
                    g += raster::green(c);
                    b += raster::blue(c);
                }
            // The 64 pixels are summed first and divided once, rounding down: 63 values of 255 and
            // one of 254 sum to 16319 and give 254.
            constexpr int kCount = kBlock * kBlock;
            raster::setPixelAt(out, x, y, raster::rgb(r / kCount, g / kCount, b / kCount));
        }
    return out;
}

std::string formatSlotDate(const platform::LocalTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", t.year, t.month, t.day);
    return text;
}

std::string formatSlotTime(const platform::LocalTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

} // namespace story
