// The user file formats byte for byte: headers, round trips of every kind
// (write, read, write again gives the same bytes), the exact sizes and layouts,
// partial garment reads, the append decision, and writers with nothing to
// write.
#include "files/accessory_file.h"
#include "files/animation_files.h"
#include "files/file_header.h"
#include "files/file_kinds.h"
#include "files/garment_file.h"
#include "files/makeup_file.h"
#include "files/sample_install.h"
#include "files_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace files_fixture;
using testing_files::readFile;

// The conversion matters where char is signed: a byte of 0xFF would otherwise compare as -1.
std::uint8_t byteAt(const std::string& s, std::size_t i) { return std::uint8_t(s[i]); }

TEST(FileKinds, NamesExtensionsAndMagics)
{
    struct Case {
        const char* name;
        files::FileKind kind;
    };
    // Only the last extension counts, in either case, and it must match in full. A name that is
    // nothing but an extension has no kind.
    const Case kCases[] = {
        {"dress01.qxd", files::FileKind::Garment},
        {"set.acc", files::FileKind::Accessory},
        {"face.skn", files::FileKind::Makeup},
        {"walk.ane", files::FileKind::AnimationEdit},
        {"walk.anp", files::FileKind::AnimationPlay},
        {"B100101_001.bmp", files::FileKind::Picture},
        {"SHOT.BMP", files::FileKind::Picture},
        {"Dress.QxD", files::FileKind::Garment},
        {".qxd", files::FileKind::None},
        {"dress.qxd.txt", files::FileKind::None},
        {"dress.qx", files::FileKind::None},
        {"dress", files::FileKind::None},
        {"a.qxdd", files::FileKind::None},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(files::kindOfName(c.name), c.kind) << c.name;
    EXPECT_EQ(files::magicOf(files::FileKind::Garment), "Fd1A");
    EXPECT_EQ(files::magicOf(files::FileKind::AnimationPlay), "Fp1A");
    EXPECT_EQ(files::kindFromNumber(3), files::FileKind::Makeup);
    EXPECT_EQ(files::kindFromNumber(7), files::FileKind::None);
    // The body starts after the 8 header bytes and a preview of 84 x 84 pixels at 3 bytes each: 8
    // + 21168 = 21176.
    EXPECT_EQ(files::kBodyOffset, 21176u);
}

TEST(FileHeader, ValueIsBigEndianAndSigned)
{
    // The buffer starts uninitialized, so comparing all eight bytes also shows that the encoder
    // itself writes the two zeros at the end.
    std::uint8_t b[8];
    files::encodeHeader(files::FileKind::AnimationEdit, 300, b);
    const std::uint8_t want[8] = {'F', 'e', '1', 'A', 0x01, 0x2C, 0, 0};
    EXPECT_EQ(std::memcmp(b, want, 8), 0);
    EXPECT_EQ(files::decodeHeaderValue(b), 300);
    // -2 is stored as FF FE. A reader that did not extend the sign would give 65534 instead.
    files::encodeHeader(files::FileKind::Garment, -2, b);
    EXPECT_EQ(b[4], 0xFF);
    EXPECT_EQ(b[5], 0xFE);
    EXPECT_EQ(files::decodeHeaderValue(b), -2);
}

// Writes one file, checks bytes at fixed offsets, then decodes it into a fresh store and encodes
// that again. The last step catches any stored field that the spot checks miss.
TEST(GarmentFile, LayoutRoundTripAndPreview)
{
    TempFolder t;
    auto store = storeOf1And5();
    const raster::Surface preview = patternPreview(7);
    const fs::path file = t.path / "two.qxd";
    ASSERT_TRUE(files::writeGarmentFile(file, *store, 0, preview));
    // A garment block has four list heads of 20 bytes, 240 fixed bytes and 20 bytes for each
    // element. Garment 1 takes 80 + 240 + 6 * 20 = 440 and garment 5 takes 80 + 240 + 10 * 20 =
    // 520, so the file is 22136 bytes long.
    const std::string bytes = readFile(file);
    // Garment 1: 4 lines on the front, 2 fills; garment 5: 8 lines, 2 fills.
    EXPECT_EQ(bytes.size(), 21176u + 2 * (4 * 20 + 240) + 20 * (4 + 2 + 8 + 2));
    // The header value is the garment mask, high byte first. The explicit length 8 is needed
    // because the text contains zero bytes, where a plain C string would end.
    EXPECT_EQ(bytes.substr(0, 8), std::string("Fd1A\x00\x11\x00\x00", 8));
    // Preview: the top-left pixel in blue, green, red order, then its neighbour.
    EXPECT_EQ(byteAt(bytes, 8), 7);
    // Green is y * 3, so it is 0 along the whole top row whatever the seed.
    EXPECT_EQ(byteAt(bytes, 9), 0);
    EXPECT_EQ(byteAt(bytes, 10), 7);
    EXPECT_EQ(byteAt(bytes, 8 + 3 + 2), 10); // red of pixel (1, 0) is 3 + 7
    // Garment 1 first: its drawing-front head holds n = 4 and the history flag.
    EXPECT_EQ(byteAt(bytes, 21176), 4);
    EXPECT_EQ(byteAt(bytes, 21176 + 2), 1);
    // The drawing-back head follows the four front elements, with n = 0.
    EXPECT_EQ(byteAt(bytes, 21176 + 20 + 4 * 20), 0);
    EXPECT_EQ(files::readHeaderValue(file, files::FileKind::Garment), 0x11);
    // Asking for a kind that the file's magic does not match gives -1 rather than the value.
    EXPECT_EQ(files::readHeaderValue(file, files::FileKind::Accessory), -1);

    files::GarmentSet set;
    // A wanted mask of 0 takes every garment the file holds.
    ASSERT_TRUE(files::readGarmentFile(file, 0, set));
    EXPECT_EQ(set.mask, 0x11);
    material::MaterialTable defaults;
    // A colour that materialOf never produces for slot 0 here, so finding it later proves that the
    // slot was filled from the defaults.
    defaults[0].colour1 = raster::rgb(1, 2, 3);
    auto again = std::make_unique<garment::GarmentStore>();
    files::applyGarmentSet(set, true, defaults, *again);
    EXPECT_EQ(again->mask, 0x11);
    EXPECT_EQ(again->garments[0].materials[0].colour1, raster::rgb(1, 2, 3)); // slot 0 is not stored
    // Slot 3 of garment 5 was made with n = 8, so both sides should be 58.
    EXPECT_EQ(again->garments[4].materials[3].opacity1, store->garments[4].materials[3].opacity1);
    EXPECT_EQ(garment::elementCount(again->garments[4].drawing.lists[0]), 8);
    // The bytes agree although slot 0 now differs from the original store, because that slot never
    // reaches the file. The same preview has to be passed in, since the garment set does not
    // supply one.
    EXPECT_EQ(files::encodeGarmentFile(*again, 0, preview), bytes);

    files::HeaderInfo info;
    raster::Surface shown;
    // With a surface passed in, the header reader also hands back the stored picture, here
    // compared byte for byte with the one written.
    ASSERT_TRUE(files::readHeader(file, files::FileKind::Garment, info, &shown));
    EXPECT_EQ(info.value, 0x11);
    EXPECT_EQ(shown.bytes, preview.bytes);
}

TEST(GarmentFile, PartialReadsAndSingleGarmentSaves)
{
    auto store = storeOf1And5();
    const raster::Surface preview = patternPreview();
    const std::string both = files::encodeGarmentFile(*store, 0, preview);
    // Only garment 5 wanted: garment 1 of the target stays as it was.
    auto target = std::make_unique<garment::GarmentStore>();
    // 20 lines and the ellipse make 21 elements, against 4 for garment 1 in the file, so the count
    // tells whether it was overwritten.
    fillGarment(*target, 1, 20);
    files::GarmentSet set;
    ASSERT_TRUE(files::decodeGarmentFile(both, files::partialLoad(5).wanted, set));
    // mask holds the garments taken, storedMask those the file contains.
    EXPECT_EQ(set.mask, 0x10);
    EXPECT_EQ(set.storedMask, 0x11);
    // Without replace the set is merged into the target: 0x01 already there and 0x10 from the file
    // give 0x11.
    files::applyGarmentSet(set, false, material::MaterialTable{}, *target);
    EXPECT_EQ(target->mask, 0x11);
    EXPECT_EQ(garment::elementCount(target->garments[0].drawing.lists[0]), 21);
    EXPECT_EQ(garment::elementCount(target->garments[4].drawing.lists[0]), 8);
    // None of the wanted garments: message 66, nothing taken.
    files::GarmentSet none;
    // 0x02 is garment 2, which lies in the gap between the two stored ones.
    EXPECT_EQ(files::decodeGarmentFile(both, 0x02, none).message, files::kMsgNothingToRead);
    EXPECT_EQ(none.mask, 0);
    // Saving garment 5 alone writes one block; asking for an absent one writes
    // nothing.
    const std::string five = files::encodeGarmentFile(*store, files::singleGarmentMask(5), preview);
    EXPECT_EQ(five.size(), 21176u + 4 * 20 + 240 + 20 * 10);
    // The header names the garments written, 0x10, and not the store's whole mask of 0x11.
    EXPECT_EQ(byteAt(five, 5), 0x10);
    EXPECT_TRUE(files::encodeGarmentFile(*store, files::singleGarmentMask(2), preview).empty());
}

// Masks have 12 bits, with garment g at bit g - 1. The user is asked only when the file and the
// present garments overlap: 0x011 and 0x010 share garment 5, while 0x011 and 0x002 share nothing.
TEST(GarmentFile, AppendDecision)
{
    struct Case {
        std::uint16_t file, present;
        files::AppendChoice choice;
        std::uint16_t wantedOnNo; // the load when the user keeps the present garments
    };
    const Case kCases[] = {
        {0x011, 0x000, files::AppendChoice::Plain, 0xfff},
        {0x011, 0x002, files::AppendChoice::Plain, 0xffd},
        {0x011, 0x010, files::AppendChoice::AskDiscard, 0xfef},
        {0x800, 0xfff, files::AppendChoice::AskDiscard, 0x000},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(files::appendChoice(c.file, c.present), c.choice) << c.file << " onto " << c.present;
        // Keeping the present garments loads only the free places, 0xfff without the present bits:
        // 0x010 present leaves 0xfef, and a full store leaves 0.
        EXPECT_EQ(files::appendLoad(false, c.present).wanted, c.wantedOnNo);
        EXPECT_FALSE(files::appendLoad(false, c.present).replace);
        // Agreeing to discard wants all garments, whatever is present.
        EXPECT_EQ(files::appendLoad(true, c.present).wanted, files::kAllGarments);
    }
    // Garment 12 is the top bit, 0x800. Number 13 is out of range and gives an empty mask.
    EXPECT_EQ(files::partialLoad(12).wanted, 0x800);
    EXPECT_EQ(files::partialLoad(13).wanted, 0);
    EXPECT_TRUE(files::replaceLoad().replace);
}

TEST(AccessoryFile, SizeSummaryAndRoundTrip)
{
    struct Case {
        files::AccessorySet set;
        int value;
    };
    // The value is a set of bits. Slots 1 and 3 give 1 + 4 = 5, slot 6 gives 32 and slot 9 gives
    // 64. In the last case slots 7 and 22 together add 64 just once.
    const Case kCases[] = {
        {accessories({{1, 3}, {3, 20}}), 5},
        {accessories({{9, 57}}), 64},
        {accessories({{6, 50}, {22, 70}, {7, 55}}), 32 + 64},
    };
    TempFolder t;
    const raster::Surface preview = patternPreview(3);
    for (const Case& c : kCases) {
        // Each case writes to the same name, so from the second one on the writer also has to
        // replace an existing file.
        const fs::path file = t.path / "a.acc";
        ASSERT_TRUE(files::writeAccessoryFile(file, c.set, preview));
        const std::string bytes = readFile(file);
        // The body after the preview is 21198 - 21176 = 22 bytes. The size is asserted because the
        // lines below index into the bytes.
        ASSERT_EQ(bytes.size(), 21198u);
        EXPECT_EQ(byteAt(bytes, 4), 0);
        EXPECT_EQ(byteAt(bytes, 5), c.value);
        files::AccessorySet back;
        ASSERT_TRUE(files::readAccessoryFile(file, back));
        EXPECT_EQ(back.slots, c.set.slots);
        EXPECT_EQ(files::encodeAccessoryFile(back, preview), bytes);
    }
}

TEST(MakeupFile, SizeSummaryAndRoundTrip)
{
    TempFolder t;
    wardrobe::MakeupSet m = makeupSet(); // records 2, 4, 6 and 8 enabled
    const fs::path file = t.path / "m.skn";
    ASSERT_TRUE(files::writeMakeupFile(file, m));
    const std::string bytes = readFile(file);
    // There is no stored preview here: 8 header bytes and 8 records of 44 bytes make 360.
    ASSERT_EQ(bytes.size(), 360u);
    EXPECT_EQ(bytes.substr(0, 4), "Fs1A");
    // Record 5 is bit 0 and record 8 is bit 3. Records 2 and 4 are enabled as well but do not show
    // in the value.
    EXPECT_EQ(byteAt(bytes, 5), 0b1010); // records 6 and 8 of records 5..8
    EXPECT_EQ(byteAt(bytes, 8 + 44), 1); // record 2's first byte
    wardrobe::MakeupSet back;
    ASSERT_TRUE(files::readMakeupFile(file, back));
    EXPECT_EQ(files::encodeMakeupFile(back), bytes);
    // The browser's picture of it: enabled bands in colour, the others grey.
    files::HeaderInfo info;
    raster::Surface shown;
    // The file has no picture to read, so the surface is drawn from the records, at the same width
    // of 84 as a stored preview.
    ASSERT_TRUE(files::readHeader(file, files::FileKind::Makeup, info, &shown));
    EXPECT_EQ(info.value, 0b1010);
    EXPECT_EQ(shown.width, 84);
}

TEST(AnimationEditFile, LinesAsWrittenAndRead)
{
    anim::AnimationEdit edit;
    anim::Row full = ordinary(0, 5, "dress01");
    full.background = 3;
    full.accessory = "-";
    // A default row is written as ".", and the three loop marks as "[", "/" and "]". The row with
    // direction and tempo unset shrinks to its garment alone, "W-,".
    edit.rows = {ordinary(0, 5, "a1"),
                 anim::Row{},
                 loopRow(anim::kLoopStart, 12),
                 loopRow(anim::kLoopBreak),
                 loopRow(anim::kLoopClose),
                 ordinary(-1, -1, "-"),
                 full};
    std::string bytes;
    ASSERT_TRUE(files::encodeAnimationEdit(edit, patternPreview(), bytes));
    // Items come in a fixed order, P, D, T, W, A, each closed by a comma, and lines end in CR LF.
    EXPECT_EQ(bytes.substr(21176), "P0,T5,Wa1,\r\n.\r\n[12\r\n/\r\n]\r\nW-,\r\nP0,D3,T5,Wdress01,A-,\r\n");
    // The header value is the number of rows, with loop marks and the empty row counted.
    EXPECT_EQ(byteAt(bytes, 5), 7);
    anim::AnimationEdit back;
    ASSERT_TRUE(files::decodeAnimationEdit(bytes, back));
    ASSERT_EQ(back.rows.size(), 7u);
    EXPECT_EQ(back.rows[5].garment, "-"); // the explicit none, not an empty name
    EXPECT_EQ(back.rows[2].direction, 12);
    std::string again;
    ASSERT_TRUE(files::encodeAnimationEdit(back, patternPreview(), again));
    EXPECT_EQ(again, bytes);
    // Blank lines and bare line feeds read as if absent.
    std::string loose = bytes.substr(0, 21176) + "\r\n\nP0,T5,Wa1,\n\n.\r\n\r\n[12\n/\n]\nW-,\nP0,D3,T5,Wdress01,A-,";
    anim::AnimationEdit looseBack;
    ASSERT_TRUE(files::decodeAnimationEdit(loose, looseBack)); // the last item lacks its comma and its line end
    std::string fromLoose;
    ASSERT_TRUE(files::encodeAnimationEdit(looseBack, patternPreview(), fromLoose));
    // Writing the loosely formatted text again restores the commas and CR LF ends, so it matches
    // the strict file exactly.
    EXPECT_EQ(fromLoose, bytes);
}

TEST(AnimationPlayFile, PlayListOfABuild)
{
    // head, loop of 3 { x, break, y }: lines 0, 1 (A3/2) and 2 (a1), first-line
    // value 1.
    anim::BuildRecord build;
    build.rows = {ordinary(0, 4, "a"),       loopRow(anim::kLoopStart, 3), ordinary(0, -1, "b"),
                  loopRow(anim::kLoopBreak), ordinary(0, 6, "c"),          loopRow(anim::kLoopClose)};
    // Images are numbered 0, 1, 2 over the ordinary rows a, b and c. Loop rows get none, so image
    // is advanced only inside the condition.
    for (int i = 0, image = 0; i < int(build.rows.size()); ++i)
        if (build.rows[std::size_t(i)].kind == anim::kOrdinaryRow)
            build.rows[std::size_t(i)].image = std::int16_t(image++);
    build.imageCount = 3;
    // The head plays once, b on all 3 passes, and c on 2, because the break leaves the last pass
    // before c.
    build.framesPlayed = 1 + 3 + 2;
    std::string bytes;
    // An unfinished build is refused without a message and leaves the output empty. Setting
    // complete is the only change before the next call succeeds.
    EXPECT_EQ(files::encodeAnimationPlay(build, patternPreview(), bytes).message,
              files::kMsgNone); // not complete
    EXPECT_TRUE(bytes.empty());
    build.complete = true;
    ASSERT_TRUE(files::encodeAnimationPlay(build, patternPreview(), bytes));
    // Row b has no tempo of its own and takes the 4 of the row before. Loop rows get no line:
    // their codes are attached to the lines of the neighbouring images.
    EXPECT_EQ(bytes.substr(21176), "1\r\n0,4;\r\n1,4;A3/2\r\n2,6;a1\r\n");
    // The value is the number of frames played, 6, not the 3 lines listed.
    EXPECT_EQ(byteAt(bytes, 5), 6);
    anim::AnimationPlay play;
    ASSERT_TRUE(files::decodeAnimationPlay(bytes, play));
    EXPECT_EQ(play.framesPlayed, 6);
    EXPECT_EQ(play.firstLine, 1);
    EXPECT_EQ(play.lastFrame(), 2);
    EXPECT_EQ(play.lines[1].codes, "A3/2");
    // A loop without a break closes with its bare letter; nested loops take the
    // next letter.
    build.rows = {ordinary(0, 1, "a"),  loopRow(anim::kLoopStart, 2), loopRow(anim::kLoopStart, 4),
                  ordinary(0, -1, "b"), loopRow(anim::kLoopClose),    loopRow(anim::kLoopClose)};
    // The new rows need image numbers of their own, again on the ordinary rows only.
    build.rows[0].image = 0;
    build.rows[3].image = 1;
    ASSERT_TRUE(files::encodeAnimationPlay(build, patternPreview(), bytes));
    EXPECT_EQ(bytes.substr(21176), "1\r\n0,1;\r\n1,1;A2B4ba\r\n");
}

// A refusal with nothing to write is told apart from a failure by kMsgNone beside ok = false. The
// folder must stay empty, so a writer may not create its file before it knows there is something
// to put in it.
TEST(FileWriters, NothingToWriteCreatesNoFile)
{
    TempFolder t;
    const raster::Surface preview = patternPreview();
    garment::GarmentStore* empty = new garment::GarmentStore();
    // The owner frees the store at the end of the test; the raw pointer only reads through it.
    std::unique_ptr<garment::GarmentStore> owner(empty);
    anim::AnimationEdit noRows;
    const files::FileResult results[] = {
        files::writeGarmentFile(t.path / "g.qxd", *empty, 0, preview),
        files::writeAccessoryFile(t.path / "a.acc", files::AccessorySet{}, preview),
        files::writeAnimationEdit(t.path / "e.ane", noRows, preview),
        files::writeAnimationPlay(t.path / "p.anp", anim::BuildRecord{}, preview),
    };
    for (const files::FileResult& r : results) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, files::kMsgNone);
    }
    EXPECT_TRUE(t.names().empty());
}

} // namespace

namespace {

TEST(SampleFiles, InstalledIntoANewFolderWithoutReplacingAnything)
{
    TempFolder t;
    const fs::path samples = t.path / "samples", user = t.path / "user";
    fs::create_directories(samples);
    fs::create_directories(user);
    ASSERT_TRUE(files::writeMakeupFile(samples / "look.skn", makeupSet()));
    ASSERT_TRUE(files::writeAccessoryFile(samples / "set.acc", accessories({{1, 2}}), patternPreview()));
    // The right magic with nothing after it: the name and first bytes look like a garment file,
    // but it cannot be read as one.
    testing_files::writeFile(samples / "broken.qxd", "Fd1A");
    testing_files::writeFile(samples / "notes.txt", "not a user file");
    testing_files::writeFile(user / "set.acc", "the user's own");
    // Only look.skn counts. set.acc is already in the user's folder, broken.qxd is not readable
    // and notes.txt has no known kind.
    EXPECT_EQ(files::installSampleFiles(samples, user), 1);
    EXPECT_EQ(testing_files::namesIn(user), (std::vector<std::string>{"look.skn", "set.acc"}));
    EXPECT_EQ(readFile(user / "set.acc"), "the user's own");
    EXPECT_EQ(readFile(user / "look.skn"), readFile(samples / "look.skn"));
    // A missing sample folder counts as nothing installed rather than an error.
    EXPECT_EQ(files::installSampleFiles(t.path / "none", user), 0);
}

// The generated samples read back through the game's readers.
TEST(SampleFiles, GeneratedSamplesRead)
{
    const fs::path dir = fs::path(QX_DATA_DIR) / "samples";
    for (const char* name : {"sample_dress.qxd", "sample_blouse.qxd"}) {
        files::GarmentSet set;
        ASSERT_TRUE(files::readGarmentFile(dir / name, 0, set)) << name;
        // This must stop the test, since __builtin_ctz is undefined for 0.
        ASSERT_NE(set.mask, 0);
        // The lowest set bit is the index of the first garment in the file: a mask of 0x10 gives
        // 4.
        const int g = __builtin_ctz(set.mask);
        EXPECT_GT(garment::elementCount(set.garments[std::size_t(g)]->drawing.lists[2]), 3) << name << ": filled";
    }
    files::AccessorySet a;
    EXPECT_TRUE(files::readAccessoryFile(dir / "sample_accessories.acc", a));
    wardrobe::MakeupSet m;
    EXPECT_TRUE(files::readMakeupFile(dir / "sample_makeup.skn", m));
}

} // namespace
