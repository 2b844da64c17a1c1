// Start-up in its fixed order, and the orderly end that writes the settings.
#include "app/startup.h"

#include "app/music.h"
#include "app/screen_registry.h"
#include "app/settings.h"
#include "app/shell.h"
#include "app/user_folder.h"
#include "files/sample_install.h"
#include "material/material_files.h"
#include "platform/paths.h"
#include "raster/picture.h"
#include "raster/pixel_view.h"
#include "menu/materials_screen_list.h"
#include "menu/menu_screens.h"
#include "platform/paths.h"
#include "program/music_requests.h"
#include "program/program.h"
#include "program/save_failure.h"
#include "program/screen_protocol.h"
#include "raster/picture.h"
#include "base/data_lines.h"
#include "ui/layout_file.h"
#include "ui/message_box.h"
#include "ui/theme.h"
#include "ui/widget_layer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace app {

namespace {

constexpr int kTitleText = 1;
constexpr int kDefaultSurnameText = 2;
constexpr int kDefaultGivenNameText = 3;
constexpr int kIconSize = 48;
constexpr int kFirstTrack = 1; // the music until a screen asks for another

std::filesystem::path findDataFolder(const Options& o, const std::filesystem::path& program)
{
    std::error_code ec;
    if (!o.dataDir.empty())
        return o.dataDir;
    for (auto candidate : {program / "dat", program / ".." / "share" / "qx" / "dat"})
        if (std::filesystem::is_directory(candidate, ec))
            return candidate.lexically_normal();
    return program / "dat";
}

// The user folder beside the program when it can be written there, else under the
// XDG data home; --user overrides both.
std::filesystem::path findUserFolder(const Options& o, const std::filesystem::path& program)
{
    if (!o.userDir.empty())
        return o.userDir;
    std::filesystem::path beside = program / "user";
    if (platform::folderWritable(beside))
        return beside;
    std::filesystem::path home = platform::dataHome();
    return home.empty() ? home : home / "qx" / "user"; // empty: no place of the user's own
}

bool makeUserFolders(Folders& f)
{
    bool ok = true;
    for (const auto* folder : {&f.user, &f.pictures, &f.userData, &f.saveData})
        ok = platform::folderWritable(*folder) && ok;
    return ok;
}

bool parseNumber(const char* s, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return end != s && *end == '\0';
}

// Message 475: the data of a screen is missing.
constexpr int kMissingScreenMessage = 75;

// The main menu's layout (tm15) can be read and has its buttons.
bool mainMenuUsable(const Program& p)
{
    std::string text;
    if (!base::readTextFile(p.folders.data / "tm15.dat", text))
        return false;
    return ui::readLayoutFile(text).layout.buttonCount > 0;
}

// The user folder or one of its subfolders could not be made or written. A folder that
// is there but refuses a file is told as such, with the reason a real write gives;
// only a folder that could not be made is message 450.
void reportUserFolderProblem(Program& p)
{
    constexpr int kFolderCreationFailed = 50, kFolderNotWritable = 96;
    const std::filesystem::path& user = p.folders.user;
    std::error_code ec;
    if (user.empty() || !std::filesystem::is_directory(user, ec)) {
        program::postMessage(p, kFolderCreationFailed);
        return;
    }
    const std::filesystem::path probe = user / ".qx-write-check";
    base::WriteResult r = base::replaceFileAtomically(probe, "");
    std::filesystem::remove(probe, ec);
    if (r)
        program::postMessage(p, kFolderCreationFailed); // the folder takes files: a subfolder failed
    else
        program::postMessage(p, kFolderNotWritable, program::reasonTextOf(r.error));
}

} // namespace

bool parseOptions(int argc, char** argv, Options& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = "missing value after " + a;
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen-fails") {
            o.fullscreenFails = true;
        } else if (a == "--script" || a == "--data" || a == "--user" || a == "--trace") {
            if (!value(v))
                return false;
            (a == "--script" ? o.script : a == "--data" ? o.dataDir : a == "--user" ? o.userDir : o.traceFile) = v;
        } else if (a == "--seed") {
            if (!value(v) || !parseNumber(v, n) || n < 0 || n > 0xFFFFFFFFLL) {
                error = "--seed needs a number from 0 to 4294967295";
                return false;
            }
            o.seed = std::uint32_t(n);
        } else if (a == "--desktop") {
            int w = 0, h = 0;
            if (!value(v) || std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 320 || h < 240 || w > 16384 ||
                h > 16384) {
                error = "--desktop needs WIDTHxHEIGHT";
                return false;
            }
            o.desktopWidth = w;
            o.desktopHeight = h;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (o.headless && o.script.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    return true;
}

bool startUp(Program& p, const Options& o, std::string& error)
{
    // Folders come first: the string table and the settings file live in them.
    Folders& f = p.folders;
    f.program = platform::executableFolder();
    f.data = findDataFolder(o, f.program);
    f.user = findUserFolder(o, f.program);
    f.pictures = f.user / "bmp";
    f.userData = f.user / "data";
    f.saveData = f.user / "savedata";
    if (!base::loadStringTable(p.strings, f.data / "strings.txt")) {
        error = "the data folder " + f.data.string() + " has no strings.txt";
        return false;
    }
    if (!o.traceFile.empty() && !base::openTrace(p.trace, o.traceFile)) {
        error = "cannot write the trace file " + o.traceFile;
        return false;
    }
    if (!claimUserFolder(p, error)) // refuses an unsafe or busy user folder; clears stale temporaries
        return false;

    raster::createSurfaces(p.surfaces);
    if (!raster::createFonts(p.fonts))
        std::fprintf(stderr, "qx: the Japanese interface fonts are missing; texts will not show\n");

    p.shell = Shell{};
    setDefaultSettings(p.settings, text(p.strings, kDefaultSurnameText), text(p.strings, kDefaultGivenNameText));
    registerScreens(p.screens);
    menu::resetMenuState(p);

    const bool newUserFolder = !std::filesystem::exists(f.userData);
    bool foldersOk = makeUserFolders(f);
    if (foldersOk && newUserFolder)
        files::installSampleFiles(f.data / "samples", f.userData); // so the file browser is not empty
    readSettings(p.settings, f.settingsFile());
    program::setMusicOn(p, p.settings.musicOn);
    program::requestTrack(p, kFirstTrack);
    program::setRepaint(p, kResizeWindow | kApplyFullscreen);

    std::uint32_t seed = o.seed ? *o.seed
                                : std::uint32_t(std::chrono::duration_cast<std::chrono::seconds>(
                                                    std::chrono::system_clock::now().time_since_epoch())
                                                    .count());
    p.random.seed(seed);

    // Textures, the default material table and the material list; every garment
    // starts empty with the default table; then the theme gives the colours and the
    // parts picture (from its cache when it matches).
    if (material::loadTextureStore(f.data / "dt01.dat", p.materials.textures))
        p.garmentWork.textures = &p.materials.textures; // without it, textured kinds show colour 1
    material::MaterialFileRead listRead;
    bool ownList = false;
    material::loadMaterialTables(p.materials, f.data, f.user, &listRead, &ownList);
    garment::deleteAllGarments(p.garments, p.materials.defaults);
    ui::applyTheme(p, 0);

    p.shell.running = true;
    p.shell.mode = kModeMenu;
    base::traceEvent(p.trace, "mode", 0);
    p.shell.tracedMode = 0;
    if (mainMenuUsable(p)) {
        program::startScreen(p, program::kScreenMainMenu, 0);
    } else {
        // Every way through the game comes back to the main menu: without its layout
        // there is nowhere to go, so the player is told and the game ends in order.
        std::fprintf(stderr, "qx: the main menu's layout is missing or unreadable; the game ends\n");
        ui::showErrorBox(p, 0, 0, kMissingScreenMessage, ui::kAnswerEndsProgram);
    }
    if (ownList)
        menu::reportListRead(p, listRead);
    if (!foldersOk)
        reportUserFolderProblem(p);
    showPendingMessage(p);
    return true;
}

void openWindow(Program& p)
{
    p.host->setTitle(text(p.strings, kTitleText));
    raster::Surface icon = raster::makeSurface(kIconSize, kIconSize);
    if (raster::loadPicture(p.folders.data / "icon.dat", icon, kIconSize, kIconSize) == raster::BmpError::None)
        p.host->setIcon(raster::pixelView(icon));
    program::setRepaint(p, kResizeWindow);
    applyRepaintFlags(p);
    ui::showHideTextField(p);
    startMusicWorker(p); // the audio device is open by now
}

bool saveSettingsNow(Program& p)
{
    constexpr int kProgressNotSavedNotice = 57;
    base::WriteResult saved = writeSettings(p.settings, p.folders.settingsFile());
    if (saved) {
        base::traceText(p.trace, "write", p.folders.settingsFile().string());
    } else if (!p.shell.settingsUnsaved) {
        p.shell.settingsUnsaved = true;
        ui::showNotice(p, kProgressNotSavedNotice, 0, program::reasonTextOf(saved.error));
    }
    return bool(saved);
}

bool shutDown(Program& p)
{
    p.shell.running = false;
    bool saved = bool(writeSettings(p.settings, p.folders.settingsFile()));
    if (saved)
        base::traceText(p.trace, "write", p.folders.settingsFile().string());
    else
        std::fprintf(stderr, "qx: could not write %s; this run's settings are not saved\n",
                     p.folders.settingsFile().c_str());
    stopMusicWorker(p);
    raster::destroyFonts(p.fonts);
    base::closeTrace(p.trace);
    return saved;
}

} // namespace app
