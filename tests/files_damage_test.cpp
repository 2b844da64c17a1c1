// Damaged, hostile and oversized user files: each reader refuses them with its
// message and leaves the record it was given exactly as it was; a failed save
// keeps the old file; the picture check and its preview factors.
#include "files/accessory_file.h"
#include "files/animation_files.h"
#include "files/file_header.h"
#include "files/garment_file.h"
#include "files/makeup_file.h"
#include "files/previews.h"
#include "files_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

namespace {

namespace fs = std::filesystem;
using namespace files_fixture;
using testing_files::readFile;
using testing_files::writeFile;

// Writes a 16-bit word low byte first, as the bodies of these files store it. Masking also covers
// negative values: -1 becomes ff ff. The string must already hold both bytes, as nothing here
// extends it.
void put16(std::string& s, std::size_t at, int v)
{
    s[at] = char(v & 0xff);
    s[at + 1] = char((v >> 8) & 0xff);
}

// This and the next functions build whole, valid files. A damage case changes one of them, so the
// reader has a single reason to refuse it.
std::string garmentBytes() { return files::encodeGarmentFile(*storeOf1And5(), 0, patternPreview()); }
std::string accessoryBytes() { return files::encodeAccessoryFile(accessories({{1, 3}, {8, 56}}), patternPreview()); }
std::string makeupBytes() { return files::encodeMakeupFile(makeupSet()); }
std::string editBytes()
{
    anim::AnimationEdit e;
    // Four rows with a loop around the third, so the file holds loop rows as well as ordinary
    // ones.
    e.rows = {ordinary(0, 5, "a1"), loopRow(anim::kLoopStart, 2), ordinary(1, -1, "b"), loopRow(anim::kLoopClose)};
    std::string b;
    files::encodeAnimationEdit(e, patternPreview(), b);
    return b;
}
// The text of an edit file after the head, with the header value set to `rows`.
std::string editWith(const std::string& text, int rows)
{
    // The head is taken from a valid file, so a refusal can come only from the text or from the
    // row count.
    std::string b = editBytes().substr(0, files::kBodyOffset) + text;
    // The head stores its value high byte first, unlike put16: 501 rows become the bytes 1 and
    // 245. The count is a separate argument so that a case can make it disagree with the text.
    b[4] = char(rows >> 8);
    b[5] = char(rows & 0xff);
    return b;
}
std::string playBytes()
{
    anim::BuildRecord build;
    build.rows = {ordinary(0, 4, "a"), loopRow(anim::kLoopStart, 3), ordinary(0, -1, "b"), loopRow(anim::kLoopClose)};
    // The two ordinary rows refer to pictures 0 and 1. The rows between and after them are loop
    // marks and get none.
    build.rows[0].image = 0;
    build.rows[2].image = 1;
    build.framesPlayed = 4;
    build.complete = true;
    std::string b;
    files::encodeAnimationPlay(build, patternPreview(), b);
    return b;
}
// Keeps the valid head and replaces the text. That text opens with the number of the line to start
// at, counted from 0, followed by one line for each picture shown.
std::string playWith(const std::string& text) { return playBytes().substr(0, files::kBodyOffset) + text; }

// One damaged file: the kind selects the reader, and message is the number that reader must
// return.
struct Damage {
    const char* what;
    files::FileKind kind;
    // A function rather than a string, so the file is built when the test runs and not while the
    // table is initialised.
    std::function<std::string()> bytes;
    int message;
};

std::string repeated(const char* line, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += line;
    return s;
}

// Message 64 is the general refusal of a damaged file. The others are narrower: 52 for a missing
// file, 66 for a file that says it stores nothing, 67 for too many rows and 68 for a row that
// can't be accepted.
const Damage kDamage[] = {
    // Garments
    {"garment: wrong magic", files::FileKind::Garment,
     [] {
         auto b = garmentBytes();
         b[1] = 'x';
         return b;
     },
     64},
    {"garment: truncated in a list", files::FileKind::Garment,
     [] {
         auto b = garmentBytes();
         // Cuts the file inside its lists, while the counts before the cut still promise the full
         // data.
         b.resize(b.size() - 300);
         return b;
     },
     64},
    {"garment: one byte short", files::FileKind::Garment,
     [] {
         auto b = garmentBytes();
         b.pop_back();
         return b;
     },
     64},
    {"garment: bytes after the last garment", files::FileKind::Garment, [] { return garmentBytes() + "xx"; }, 64},
    {"garment: head only", files::FileKind::Garment, [] { return garmentBytes().substr(0, 100); }, 64},
    {"garment: count 8192", files::FileKind::Garment,
     [] {
         auto b = garmentBytes();
         // The body starts at byte 21176 with the element count of the first stored garment.
         put16(b, 21176, 8192);
         return b;
     },
     64},
    {"garment: negative count", files::FileKind::Garment,
     [] {
         auto b = garmentBytes();
         // Both bytes become ff, which is -1 as a signed word. A reader checking just an upper
         // limit would let it through.
         put16(b, 21176, -1);
         return b;
     },
     64},
    {"garment: count past the data", files::FileKind::Garment,
     [] {
         auto b = garmentBytes();
         // Five is a reasonable count by itself, so it has to be refused by comparing it with the
         // data that follows.
         put16(b, 21176, 5);
         return b;
     },
     64},
    {"garment: mask beyond twelve", files::FileKind::Garment,
     [] {
         auto b = garmentBytes();
         // Byte 4 is the high byte of the garment mask, so 0x10 sets bit 12, a thirteenth garment.
         // Bits 0 to 11 stand for the twelve.
         b[4] = 0x10;
         return b;
     },
     64},
    {"garment: unknown element kind", files::FileKind::Garment,
     [] {
         auto b = garmentBytes();
         // The first element begins 20 bytes into the body, and its first word is the kind.
         put16(b, 21196, 99);
         return b;
     },
     64},
    {"garment: fill of slot 11", files::FileKind::Garment,
     [] {
         auto b = garmentBytes();
         put16(b, 21176 + 20 + 80 + 20 + 20, 11);
         return b;
     },
     64},
    {"garment: material opacity 300", files::FileKind::Garment,
     [] {
         auto b = garmentBytes();
         put16(b, 21176 + 20 + 80 + 20 + 20 + 40 + 20 + 16, 300);
         return b;
     },
     64},
    {"garment: nothing stored", files::FileKind::Garment,
     [] {
         // Keeps the head alone and clears the mask's low byte. Garments 1 and 5 gave the mask
         // 0x0011, so it is now 0, and the file counts as empty instead of damaged.
         auto b = garmentBytes().substr(0, 21176);
         b[5] = 0;
         return b;
     },
     66},
    {"garment: missing", files::FileKind::Garment, [] { return std::string(); }, 52},
    // Accessories
    {"accessory: wrong magic", files::FileKind::Accessory,
     [] {
         auto b = accessoryBytes();
         b[0] = 'G';
         return b;
     },
     64},
    {"accessory: truncated", files::FileKind::Accessory,
     [] {
         auto b = accessoryBytes();
         b.pop_back();
         return b;
     },
     64},
    {"accessory: oversized", files::FileKind::Accessory, [] { return accessoryBytes() + '\0'; }, 64},
    {"accessory: number 71", files::FileKind::Accessory,
     [] {
         auto b = accessoryBytes();
         // The body holds one byte for each slot, so this replaces the number in the first one.
         b[21176] = 71;
         return b;
     },
     64},
    {"accessory: wrong other slot", files::FileKind::Accessory,
     [] {
         auto b = accessoryBytes();
         // The eighth slot held 56. The number 55 doesn't fit what the reader expects there,
         // although it is below the refused 71.
         b[21176 + 7] = 55;
         return b;
     },
     64},
    {"accessory: summary that lies", files::FileKind::Accessory,
     [] {
         auto b = accessoryBytes();
         // Changes the summary in the head and leaves the slots as they were. The reader has to
         // compare the two.
         b[5] = 1;
         return b;
     },
     64},
    {"accessory: empty summary", files::FileKind::Accessory,
     [] {
         auto b = accessoryBytes();
         // The slots still hold two accessories, yet the answer is 66: an empty summary is
         // reported as nothing stored before the disagreement counts as damage.
         b[5] = 0;
         return b;
     },
     66},
    // Makeup
    {"makeup: wrong magic", files::FileKind::Makeup,
     [] {
         auto b = makeupBytes();
         b[2] = '2';
         return b;
     },
     64},
    {"makeup: truncated", files::FileKind::Makeup,
     [] {
         auto b = makeupBytes();
         b.pop_back();
         return b;
     },
     64},
    {"makeup: oversized", files::FileKind::Makeup, [] { return makeupBytes() + "x"; }, 64},
    {"makeup: hue 241", files::FileKind::Makeup,
     [] {
         auto b = makeupBytes();
         // Makeup files carry no preview, so their records start at byte 8, straight after the
         // short head.
         put16(b, 8 + 2, 241);
         return b;
     },
     64},
    {"makeup: curve degree -7", files::FileKind::Makeup,
     [] {
         auto b = makeupBytes();
         // A negative value, so the check of the degree needs a lower limit too.
         put16(b, 8 + 8, -7);
         return b;
     },
     64},
    {"makeup: centre 11", files::FileKind::Makeup,
     [] {
         auto b = makeupBytes();
         put16(b, 8 + 44 + 22 + 6, 11);
         return b;
     },
     64},
    // Animation edit files
    {"edit: wrong magic", files::FileKind::AnimationEdit,
     [] {
         auto b = editBytes();
         // Turns the mark of an edit file into a different one while the rest stays valid, so the
         // kind must be checked before the text is read.
         b[1] = 'p';
         return b;
     },
     64},
    {"edit: head cut", files::FileKind::AnimationEdit, [] { return editBytes().substr(0, 3000); }, 64},
    {"edit: 501 rows", files::FileKind::AnimationEdit, [] { return editWith(repeated(".\r\n", 501), 501); }, 67},
    {"edit: letter Q", files::FileKind::AnimationEdit, [] { return editWith("Q5,\r\n", 1); }, 68},
    {"edit: background 99", files::FileKind::AnimationEdit, [] { return editWith("D99,\r\n", 1); }, 68},
    {"edit: negative tempo", files::FileKind::AnimationEdit, [] { return editWith("T-5,\r\n", 1); }, 68},
    {"edit: negative loop count", files::FileKind::AnimationEdit, [] { return editWith("[-3\r\n", 1); }, 68},
    {"edit: name leaving the folder", files::FileKind::AnimationEdit, [] { return editWith("W../../etc/x,\r\n", 1); },
     68},
    {"edit: name ..", files::FileKind::AnimationEdit, [] { return editWith("W..,\r\n", 1); }, 68},
    {"edit: control character in a name", files::FileKind::AnimationEdit, [] { return editWith("Wa\tb,\r\n", 1); }, 68},
    {"edit: broken UTF-8 name", files::FileKind::AnimationEdit, [] { return editWith("W\xe3\x81,\r\n", 1); }, 68},
    {"edit: name too long", files::FileKind::AnimationEdit,
     [] { return editWith("W" + std::string(201, 'n') + ",\r\n", 1); }, 68},
    {"edit: header count that lies", files::FileKind::AnimationEdit, [] { return editWith(".\r\n.\r\n", 3); }, 64},
    {"edit: oversized", files::FileKind::AnimationEdit,
     [] { return editWith(std::string(files::kMaxEditFileBytes, '\n'), 0); }, 64},
    // Animation play files
    {"play: wrong magic", files::FileKind::AnimationPlay,
     [] {
         auto b = playBytes();
         b[3] = 'B';
         return b;
     },
     64},
    {"play: no lines", files::FileKind::AnimationPlay, [] { return playWith("0\r\n"); }, 64},
    {"play: 501 lines", files::FileKind::AnimationPlay, [] { return playWith("0\r\n" + repeated("0,1;\r\n", 501)); },
     64},
    {"play: tempo 10", files::FileKind::AnimationPlay, [] { return playWith("0\r\n0,10;\r\n"); }, 64},
    {"play: picture 500", files::FileKind::AnimationPlay, [] { return playWith("0\r\n500,1;\r\n"); }, 64},
    {"play: first line past the lines", files::FileKind::AnimationPlay,
     [] { return playWith("2\r\n0,1;\r\n1,1;\r\n"); }, 64},
    {"play: break after a missing line", files::FileKind::AnimationPlay,
     [] { return playWith("0\r\n0,1;A2/9\r\n1,1;a0\r\n"); }, 64},
    {"play: loop deeper than 24", files::FileKind::AnimationPlay, [] { return playWith("0\r\n0,1;Z2\r\n"); }, 64},
    {"play: stray characters", files::FileKind::AnimationPlay, [] { return playWith("0\r\n0,1;A2 x\r\n"); }, 64},
    {"play: negative frames", files::FileKind::AnimationPlay,
     [] {
         auto b = playBytes();
         // Sets the top bit of the high byte, so the 16-bit number of frames reads as negative.
         b[4] = char(0x80);
         return b;
     },
     64},
};

// Reads the file into a record that already holds something and reports whether
// that something is still there, and the message.
int readInto(files::FileKind kind, const fs::path& file, bool& untouched)
{
    switch (kind) {
    case files::FileKind::Garment: {
        files::GarmentSet set;
        // The valid file has mask 0x11, so 0x100 can't come from it. The file does hold garment 1,
        // and garments[0] still being empty shows that no garment was handed over before the
        // refusal.
        set.mask = 0x100;
        const int m = files::readGarmentFile(file, 0, set).message;
        untouched = set.mask == 0x100 && !set.garments[0];
        return m;
    }
    case files::FileKind::Accessory: {
        files::AccessorySet a = accessories({{2, 9}});
        const int m = files::readAccessoryFile(file, a).message;
        untouched = a.slots == accessories({{2, 9}}).slots;
        return m;
    }
    case files::FileKind::Makeup: {
        wardrobe::MakeupSet s;
        // Entry 1 is checked for its initial 0 as well, in case a reader fills the set one entry
        // after another and stops halfway.
        s[0].hueBase = 77;
        const int m = files::readMakeupFile(file, s).message;
        untouched = s[0].hueBase == 77 && s[1].hueBase == 0;
        return m;
    }
    case files::FileKind::AnimationEdit: {
        anim::AnimationEdit e;
        e.rows = {ordinary(2, 2, "kept")};
        const int m = files::readAnimationEdit(file, e).message;
        untouched = e.rows.size() == 1 && e.rows[0].garment == "kept";
        return m;
    }
    default: {
        anim::AnimationPlay p;
        // Nine frames differ from the four in the file, and the empty list of lines shows that
        // none was added before the refusal.
        p.framesPlayed = 9;
        const int m = files::readAnimationPlay(file, p).message;
        untouched = p.framesPlayed == 9 && p.lines.empty();
        return m;
    }
    }
}

TEST(FileDamage, EveryReaderRefusesAndLeavesItsRecordAlone)
{
    TempFolder t;
    for (const Damage& d : kDamage) {
        // Adds the case's name to a failure message, since the whole table runs through the same
        // two checks.
        SCOPED_TRACE(d.what);
        const fs::path file = t.path / "damaged";
        // Removes the file of the previous case. The case for a missing file writes none, and
        // would otherwise read that one. Removing a file that isn't there is no error.
        fs::remove(file);
        if (d.message != files::kMsgMissing)
            writeFile(file, d.bytes());
        bool untouched = false;
        EXPECT_EQ(readInto(d.kind, file, untouched), d.message);
        EXPECT_TRUE(untouched);
    }
}

TEST(FileDamage, HeadersOfBrokenAndVanishedFiles)
{
    TempFolder t;
    files::HeaderInfo info;
    // A marker value: it and the empty preview are checked after the three failed reads.
    info.value = 42;
    raster::Surface preview;
    // For a header the missing file has a message of its own, kMsgGone, and not the kMsgMissing of
    // the full readers.
    EXPECT_EQ(files::readHeader(t.path / "gone.qxd", files::FileKind::Garment, info, &preview).message,
              files::kMsgGone);
    // The cut at 5000 bytes falls before the body at 21176, so the head is incomplete and
    // readHeader refuses it.
    writeFile(t.path / "short.qxd", garmentBytes().substr(0, 5000));
    EXPECT_EQ(files::readHeader(t.path / "short.qxd", files::FileKind::Garment, info, &preview).message, 64);
    // Reading the value needs just the first bytes, which are intact: 0x11 is the mask of garments
    // 1 and 5.
    EXPECT_EQ(files::readHeaderValue(t.path / "short.qxd", files::FileKind::Garment),
              0x11); // the header alone is whole
    // The text starts with the two letters of a bitmap, so the refusal must come from what follows
    // them. Pictures report 63 instead of 64.
    writeFile(t.path / "odd.bmp", "BM but not a bitmap at all, really");
    EXPECT_EQ(files::readHeader(t.path / "odd.bmp", files::FileKind::Picture, info, &preview).message, 63);
    EXPECT_EQ(info.value, 42);
    EXPECT_EQ(preview.width, 0);
}

TEST(FileWriters, AFailedSaveKeepsTheOldFile)
{
    struct Case {
        const char* what;
        bool needsModes; // root ignores permission bits
        int message;
    };
    // Three ways for a save to fail: no right to write in the folder, a folder standing where the
    // file should go, and no folder to write into.
    const Case kCases[] = {{"read-only folder", true, files::kMsgWriteDenied},
                           {"folder at the file's name", false, files::kMsgWriteFailed},
                           {"missing folder", false, files::kMsgWriteFailed}};
    const raster::Surface preview = patternPreview();
    auto store = storeOf1And5();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Skipped for root, because the save would then succeed.
        if (c.needsModes && ::geteuid() == 0)
            continue;
        TempFolder t;
        fs::path file = t.path / "keep.qxd";
        writeFile(file, "old");
        // Mode 0555 leaves the folder readable but without write permission, so no file can be
        // created or replaced in it.
        if (c.message == files::kMsgWriteDenied)
            fs::permissions(t.path, fs::perms(0555));
        // The folder gets an entry of its own, so it isn't empty and a rename can't replace it
        // with the saved file.
        if (std::string(c.what) == "folder at the file's name")
            file = t.path / "taken", fs::create_directories(file / "inside");
        if (std::string(c.what) == "missing folder")
            file = t.path / "missing" / "keep.qxd";
        const files::FileResult garment = files::writeGarmentFile(file, *store, 0, preview);
        const files::FileResult makeup = files::writeMakeupFile(file, makeupSet());
        // Write permission returns before the checks, so that the folder can be cleaned up even if
        // one of them fails.
        fs::permissions(t.path, fs::perms(0700));
        EXPECT_EQ(garment.message, c.message);
        EXPECT_EQ(makeup.message, c.message);
        // In the first case this is the very file the save was meant to replace. In the other two
        // it lies beside the target and must be untouched as well.
        EXPECT_EQ(readFile(t.path / "keep.qxd"), "old");
        // A file name other than these two would be a temporary file left behind by the failed
        // save.
        for (const std::string& name : t.names())
            EXPECT_TRUE(name == "keep.qxd" || name == "taken") << name;
    }
}

// A bitmap header of the given size fields, followed by nothing.
std::string bitmapHead(int headerSize, int width, int height)
{
    // 54 bytes are the 14 of the file header and the 40 of the common info header. Fields not set
    // below stay zero.
    std::string b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // Bitmap fields are stored low byte first. The value is unsigned, so a negative height is
    // written in two's complement, which marks a picture stored from the top row down.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = char((v >> (8 * i)) & 0xff);
    };
    put32(14, std::uint32_t(headerSize));
    // The info header starts at byte 14 with its own size, then come the width at 18 and the
    // height at 22.
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    return b;
}

TEST(PictureCheck, ResultsAndPreviewFactors)
{
    struct Case {
        int headerSize, width, height;
        int result, factor;
    };
    // Result 0 is the full size 1024 x 768 in either row order, 1 another usable size and -1 a
    // refusal, for a header size other than 40 or a width of 0. The factors fit the width divided
    // by 84, rounded down and at most 9: 400 gives 4, 767 gives 9, 2048 is held at 9. The full
    // size has its own factor, 8.
    const Case kCases[] = {
        {40, 1024, 768, 0, 8},   {40, 1024, -768, 0, 8}, {40, 400, 300, 1, 4},  {40, 800, 600, 1, 9},
        {40, 2048, 1536, 1, 9},  {40, 160, 120, 1, 1},   {40, 768, 100, 1, 9},  {40, 767, 10, 1, 9},
        {124, 1024, 768, -1, 0}, {108, 400, 300, -1, 0}, {12, 400, 300, -1, 0}, {40, 0, 300, -1, 0},
    };
    for (const Case& c : kCases) {
        const std::string head = bitmapHead(c.headerSize, c.width, c.height);
        const files::PictureCheck check =
            files::checkPictureBytes(reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
        EXPECT_EQ(check.result, c.result) << c.headerSize << " " << c.width << "x" << c.height;
        // A refused picture has no factor, so the 0 in those rows is a filler and isn't compared.
        if (c.result >= 0) {
            EXPECT_EQ(files::previewFactor(check.width, check.height), c.factor) << c.width << "x" << c.height;
        }
    }
}

TEST(PictureCheck, PreviewShowsTheCentreSquareShrunk)
{
    // A 1024 x 768 picture, white inside the square (176, 48, 672, 672) and red
    // outside; a dark block of 8 x 8 at the square's top-left corner becomes the
    // first preview pixel.
    raster::Image big;
    big.width = 1024;
    big.height = 768;
    big.pixels.assign(std::size_t(1024) * 768, raster::rgb(255, 0, 0));
    // The square is centred: (1024 - 672) / 2 = 176 and (768 - 672) / 2 = 48. With factor 8 its
    // 672 pixels become the 84 of the preview.
    for (int y = 48; y < 48 + 672; ++y)
        for (int x = 176; x < 176 + 672; ++x)
            big.pixels[std::size_t(y) * 1024 + std::size_t(x)] =
                x < 184 && y < 56 ? raster::rgb(0, 0, 40) : raster::rgb(255, 255, 255);
    raster::Surface p;
    files::previewFromPicture(big, p);
    EXPECT_EQ(raster::pixelAt(p, 0, 0), raster::rgb(0, 0, 40));
    // Preview pixel (1, 0) comes from columns 184 to 191, right beside the dark block, so a square
    // shifted by one block would show here.
    EXPECT_EQ(raster::pixelAt(p, 1, 0), raster::rgb(255, 255, 255));
    // The last preview pixel covers columns 840 to 847 and rows 712 to 719, the far corner of the
    // white square. Red here would mean the square is too large or misplaced.
    EXPECT_EQ(raster::pixelAt(p, 83, 83), raster::rgb(255, 255, 255));
    // 160 x 120, factor 1: the square of 84 at the field's centre falls inside
    // the picture, which sits centred at (432, 324); black never shows.
    raster::Image small;
    small.width = 160;
    small.height = 120;
    small.pixels.assign(std::size_t(160) * 120, raster::rgb(0, 200, 0));
    // The square starts at 512 - 42 = 470 and 384 - 42 = 342 in the field. Less the picture's own
    // corner (432, 324), that is its pixel (38, 18), which gets a colour of its own to mark the
    // preview's first pixel.
    small.pixels[std::size_t(342 - 324) * 160 + std::size_t(470 - 432)] = raster::rgb(9, 9, 9);
    files::previewFromPicture(small, p);
    EXPECT_EQ(raster::pixelAt(p, 0, 0), raster::rgb(9, 9, 9));
    // The far corner is field pixel (553, 425). The picture reaches to (591, 443), so it still
    // covers it.
    EXPECT_EQ(raster::pixelAt(p, 83, 83), raster::rgb(0, 200, 0));
}

} // namespace
