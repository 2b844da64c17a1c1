// Screen 5 driven through its commands on a temporary user folder: copy, cut and paste
// with free names, rename conflicts and hostile names, delete and range delete to the
// Trash (failures injected, as tests run with every permission), restriction 2, the
// 1000-entry cap, the overwrite question, protected folders and opening a damaged file.
#include "browser/browser.h"
#include "browser/browser_parts.h"
#include "files/file_header.h"
#include "files/garment_file.h"
#include "platform/trash.h"
#include "program/browser_request.h"
#include "ui/layout.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace testing_files;
using namespace browser;

std::string garmentBytes(int mask)
{
    std::uint8_t head[8];
    files::encodeHeader(files::FileKind::Garment, std::int16_t(mask), head);
    return std::string(reinterpret_cast<const char*>(head), 8);
}

// The failure a test puts in place of the Trash: the third item refuses.
int gTrashCalls = 0;
std::error_code trashFailingOnThird(const fs::path& item)
{
    if (++gTrashCalls == 3)
        return std::make_error_code(std::errc::device_or_resource_busy);
    return platform::systemFileOps().trash(item);
}

struct BrowserScreenTest : screentest::ScreenTest {
    BrowserScreenTest() : ScreenTest(withUser()) {}
    static programtest::Options withUser()
    {
        programtest::Options o;
        o.user = true;
        return o;
    }
    TempFolder xdg{"browser-trash"};
    std::optional<std::string> savedXdg;
    fs::path data;

    void SetUp() override
    {
        ScreenTest::SetUp();
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedXdg = old;
        ::setenv("XDG_DATA_HOME", xdg.path.c_str(), 1);
        p.folders.userData = data = user / "data";
        p.folders.pictures = user / "bmp";
        fs::create_directories(data);
        fs::create_directories(p.folders.pictures);
        registerBrowser(p.screens);
        p.screens.screens[1].start = screentest::recordScreen;
        ASSERT_TRUE(openFonts());
        gTrashCalls = 0;
    }
    void TearDown() override
    {
        if (savedXdg)
            ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    void open(int operation, int fixed = 0)
    {
        p.shell.screenId = 1;
        program::browseGarmentFiles(p, operation, fixed);
        ASSERT_EQ(p.shell.screenId, 5);
    }
    int indexOf(const std::string& name) const
    {
        for (std::size_t i = 0; i < p.browser.entries.size(); ++i)
            if (p.browser.entries[i].name == name)
                return int(i);
        return -1;
    }
    // A right click on the entry of that name (its menu), then the menu command.
    void onEntry(const std::string& name, int code)
    {
        int e = indexOf(name);
        ASSERT_GE(e, 0) << name;
        rightClick(kFirstLongEntry + e);
        choose(code);
    }
    void select(const std::string& name) { choose(kFirstLongEntry + indexOf(name)); }
    // The text number of the last box shown since the last call (messages are 400 + k),
    // the box closed.
    int message()
    {
        p.shell.messageBoxState = 0;
        return std::exchange(p.shell.lastMessage, 0);
    }
};

TEST_F(BrowserScreenTest, CopyPasteTakesFreeNamesAndCutIntoItsOwnFolderKeepsEverything)
{
    writeFile(data / "x.qxd", garmentBytes(1) + "body");
    open(kOperationOpen);
    onEntry("x", kCopyEntry);
    choose(kPaste);
    choose(kPaste);
    EXPECT_EQ(namesIn(data), (std::vector<std::string>{"x.qxd", "x_01.qxd", "x_02.qxd"}));
    EXPECT_EQ(readFile(data / "x_02.qxd"), readFile(data / "x.qxd"));
    EXPECT_EQ(p.browser.entries.size(), 3u);

    onEntry("x", kCutEntry);
    choose(kPaste);
    EXPECT_EQ(namesIn(data).size(), 3u);
    EXPECT_EQ(p.browser.clipboard.size(), 1u); // kept for another folder
    rightClick(kFirstLongEntry);
    EXPECT_FALSE(enabled(kPaste));
}

TEST_F(BrowserScreenTest, PasteStopsAtTheEntryCapAndAFolderNotIntoItself)
{
    fs::create_directories(data / "box/inner");
    writeFile(data / "a.qxd", garmentBytes(1));
    writeFile(data / "b.qxd", garmentBytes(1));
    open(kOperationOpen);
    onEntry("box", kCopyEntry);
    choose(kOpenEntry); // into box
    ASSERT_EQ(p.browser.currentFolder, data / "box");
    choose(kPaste);
    EXPECT_EQ(message(), 400 + kPasteIntoItself);
    EXPECT_FALSE(fs::exists(data / "box/box"));

    // Two entries copied into a listing with room for one: one is pasted.
    choose(kParentFolder);
    select("a");
    onEntry("b", kRangeCopy);
    for (int i = 0; int(p.browser.entries.size()) < kEntryCapacity - 1; ++i)
        p.browser.entries.push_back(Entry{"pad" + std::to_string(i), 1});
    p.browser.unusable.resize(p.browser.entries.size());
    choose(kPaste);
    EXPECT_EQ(message(), 400 + kTooManyFiles);
    EXPECT_TRUE(fs::exists(data / "a_01.qxd"));
    EXPECT_FALSE(fs::exists(data / "b_01.qxd"));
}

TEST_F(BrowserScreenTest, RenameNeverOverwritesAndRefusesNamesThatLeaveTheFolder)
{
    writeFile(data / "x.qxd", garmentBytes(1) + "x");
    writeFile(data / "y.qxd", garmentBytes(1) + "y");
    writeFile(data / "X.qxd", garmentBytes(1) + "X");
    open(kOperationOpen);
    struct Case {
        const char* to;
        int box;        // the text number of the box shown, 0 none
    } cases[] = {
        {"y", 469},     // another file of that name
        {"X", 469},     // only the letter case differs, but it is another file here
        {"../evil", 366},
        {"a/b", 366},
        {"", 0},
    };
    for (const Case& c : cases) {
        p.shell.lastMessage = 0;
        onEntry("x", kRenamePrompt);
        ui::setExtraText(p, kRenameField, c.to);
        choose(kRenameField);
        EXPECT_EQ(p.shell.lastMessage, c.box) << c.to;
        p.shell.messageBoxState = 0;
        EXPECT_EQ(readFile(data / "x.qxd"), garmentBytes(1) + "x") << c.to;
    }
    EXPECT_EQ(readFile(data / "y.qxd"), garmentBytes(1) + "y");
    EXPECT_EQ(readFile(data / "X.qxd"), garmentBytes(1) + "X");
    EXPECT_FALSE(fs::exists(user / "evil.qxd"));

    onEntry("x", kRenamePrompt);
    ui::setExtraText(p, kRenameField, "ドレス");
    choose(kRenameField);
    EXPECT_TRUE(fs::exists(data / "ドレス.qxd"));
    EXPECT_GE(indexOf("ドレス"), 0);
}

TEST_F(BrowserScreenTest, DeleteMovesToTheTrashWithItsInfo)
{
    writeFile(data / "x.qxd", garmentBytes(1) + "x");
    open(kOperationOpen);
    onEntry("x", kDeleteEntry);
    EXPECT_EQ(p.shell.lastMessage, 303);
    p.shell.messageBoxState = 0;
    choose(kDeleteYes);
    EXPECT_FALSE(fs::exists(data / "x.qxd"));
    EXPECT_EQ(readFile(xdg.path / "Trash/files/x.qxd"), garmentBytes(1) + "x");
    std::string info = readFile(xdg.path / "Trash/info/x.qxd.trashinfo");
    EXPECT_NE(info.find("Path=" + platform::trashPathEncode((data / "x.qxd").string()) + "\n"), std::string::npos);
    EXPECT_EQ(indexOf("x"), -1);
}

TEST_F(BrowserScreenTest, RangeDeleteStopsAtTheFirstFailureAndCountsFolders)
{
    for (const char* n : {"a", "b", "c", "d"})
        writeFile(data / (std::string(n) + ".qxd"), garmentBytes(1));
    open(kOperationOpen);
    p.browser.fileOps.trash = trashFailingOnThird;
    select("a");
    onEntry("d", kRangeDelete);
    EXPECT_EQ(message(), 335);
    // The answer acts on the names asked about, even when the listing moved meanwhile.
    std::swap(p.browser.entries[0], p.browser.entries[3]);
    choose(kRangeDeleteYes);
    EXPECT_EQ(message(), 400 + kDeleteFailed);
    EXPECT_EQ(namesIn(data), (std::vector<std::string>{"c.qxd", "d.qxd"}));
    EXPECT_EQ(namesIn(xdg.path / "Trash/files"), (std::vector<std::string>{"a.qxd", "b.qxd"}));
    EXPECT_EQ(indexOf("a"), -1);
    EXPECT_EQ(indexOf("b"), -1);
    EXPECT_GE(indexOf("c"), 0);

    // A range with a folder says how many folders go with it.
    fs::create_directories(data / "album/inside");
    choose(kFilterAll); // listed again: album, c, d
    select("album");
    onEntry("d", kRangeDelete);
    EXPECT_EQ(p.shell.lastMessage, 367);
}

TEST_F(BrowserScreenTest, TheUserFoldersAndTheirParentsCannotBeDeletedOrRenamed)
{
    open(kOperationOpen);
    p.browser.absolutePath = true;
    choose(kParentFolder); // the user root, where data is listed
    ASSERT_GE(indexOf("data"), 0);
    onEntry("data", kDeleteEntry);
    EXPECT_EQ(p.shell.lastMessage, 368);
    p.shell.messageBoxState = 0;
    onEntry("data", kRenamePrompt);
    ui::setExtraText(p, kRenameField, "other");
    choose(kRenameField);
    EXPECT_EQ(p.shell.lastMessage, 368);
    EXPECT_TRUE(fs::is_directory(data));
}

TEST_F(BrowserScreenTest, RestrictionTwoKeepsEverythingInTheFixedFolder)
{
    fs::create_directories(data / "anim/sub");
    p.shell.screenId = 13;
    program::browseAnimationFiles(p, program::AnimationCall::EditorSaveEdit, data / "anim");
    ASSERT_EQ(p.shell.screenId, 5);
    EXPECT_EQ(p.browser.currentFolder, data / "anim");
    EXPECT_FALSE(enabled(kParentFolder));
    EXPECT_FALSE(enabled(kFileDialog));
    choose(kOpenEntryDouble);
    rightClick(kFirstLongEntry + indexOf("sub"));
    EXPECT_FALSE(enabled(kOpenEntry));
    p.browser.clicked = indexOf("sub");
    choose(kOpenEntry);
    EXPECT_EQ(p.browser.currentFolder, data / "anim");

    // OK in another folder does nothing.
    p.browser.currentFolder = data / "anim/sub";
    ui::setExtraText(p, kNameField, "walk");
    choose(kOk);
    EXPECT_EQ(p.shell.screenId, 5);
    EXPECT_TRUE(namesIn(data / "anim/sub").empty());
}

TEST_F(BrowserScreenTest, AThousandEntriesRefuseANewFileAndANewFolder)
{
    for (int i = 0; i < kEntryCapacity; ++i)
        writeFile(data / ("f" + std::to_string(1000 + i) + ".qxd"), garmentBytes(1));
    open(kOperationSave);
    EXPECT_EQ(p.browser.entries.size(), 1000u);
    EXPECT_EQ(message(), 0); // nothing was left out: no message 460
    ui::setExtraText(p, kNameField, "new");
    choose(kOk);
    EXPECT_EQ(message(), 400 + kTooManyFiles);
    ui::setExtraText(p, kNewFolderField, "folder");
    choose(kNewFolderField);
    EXPECT_EQ(message(), 400 + kTooManyFiles);
    EXPECT_FALSE(fs::exists(data / "new.qxd"));
    EXPECT_FALSE(fs::exists(data / "folder"));
}

TEST_F(BrowserScreenTest, SavingOverAFileAsksAndOpeningADamagedFileKeepsTheGarments)
{
    auto stored = std::make_unique<garment::GarmentStore>();
    p.garments.mask = 0;
    writeFile(data / "old.qxd", "QXDT");
    open(kOperationSave);
    ui::setExtraText(p, kNameField, "old");
    choose(kOk);
    EXPECT_EQ(p.shell.lastMessage, 302);
    EXPECT_EQ(readFile(data / "old.qxd"), "QXDT");
    p.shell.messageBoxState = 0;
    choose(kOverwriteYes); // nothing designed: nothing is written, and the box says so
    EXPECT_EQ(p.shell.lastMessage, 370);
    EXPECT_EQ(readFile(data / "old.qxd"), "QXDT");

    p.shell.messageBoxState = 0;
    choose(kCancel);
    garment::StoredGarment g;
    p.garments.mask = 1;
    open(kOperationOpen);
    ui::setExtraText(p, kNameField, "old");
    choose(kOk);
    EXPECT_EQ(message(), 400 + files::kMsgInvalid);
    EXPECT_EQ(p.garments.mask, 1); // not emptied by a file that did not read
    EXPECT_EQ(p.shell.screenId, 5);
}

} // namespace

namespace {

TEST_F(BrowserScreenTest, EachKindRemembersItsViewAndAGoneFolderFallsBackToTheUserFolder)
{
    fs::create_directories(data / "sub");
    writeFile(data / "sub/a.qxd", garmentBytes(1));
    open(kOperationOpen);
    choose(kSwitchView);
    EXPECT_EQ(p.browser.itemsPerPage, kShortItemsPerPage);
    choose(kCancel);
    EXPECT_EQ(p.settings.browserFolderKinds & 1, 1); // the garment kind's view bit: 28 items
    EXPECT_EQ(p.browser.kinds[kKindGarments].itemsPerPage, kShortItemsPerPage);

    // Another kind keeps its own view.
    p.shell.screenId = 1;
    program::browseAccessoryFiles(p, kOperationOpen, {}, 1);
    EXPECT_EQ(p.browser.itemsPerPage, kLongItemsPerPage);
    choose(kCancel);

    // The remembered folder is gone: the user folder is listed and message 472 says why.
    p.browser.kinds[kKindGarments].folder = data / "gone";
    open(kOperationOpen);
    EXPECT_EQ(p.browser.currentFolder, data);
    EXPECT_EQ(p.browser.itemsPerPage, kShortItemsPerPage);
    EXPECT_EQ(p.shell.messageRequest, kFolderMissing); // shown when the start's event ends
}

} // namespace
