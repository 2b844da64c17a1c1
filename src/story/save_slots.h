// The five save slots of story mode on disk: the seventeen-line slot text of a save
// point and its checks, the file names in user/savedata, writing, reading, copying and
// deleting slots (to the desktop Trash), the load check against the story mask, the
// small picture of the screen kept with each save point, and the update time shown.
#pragma once

#include "program/settings_state.h"
#include "program/story_state.h"
#include "raster/surface.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {
struct LocalTime;
}

namespace story {

constexpr int kSlotLineCount = 17;
constexpr int kSlotPictureWidth = 128;  // the back buffer at 1/8
constexpr int kSlotPictureHeight = 96;
constexpr std::size_t kMaxSlotText = 512; // bytes of the caption and name lines

// Error messages (400 + k) of the slot operations.
constexpr int kSlotNotYetMessage = 14;    // the slot's chapter has not been reached in the story
constexpr int kSlotCopyFailedMessage = 56;
constexpr int kSlotDeleteFailedMessage = 59;
constexpr int kSlotInvalidMessage = 64;   // the file is not a save slot of ours
// Notices (300 + k).
constexpr int kSlotWriteFailedNotice = 56;   // the slot could not be written
constexpr int kProgressWriteFailedNotice = 57; // the settings file with the progress could not be written
constexpr int kCopyOntoItselfNotice = 58;
constexpr int kCopyEmptySourceNotice = 59;
constexpr int kNoSavePointNotice = 60;     // saving and retrying wait for the story's first save point

// "savedata1.dat" .. "savedata5.dat" and the pictures beside them.
std::filesystem::path slotFile(const std::filesystem::path& saveFolder, int slot);
std::filesystem::path slotPictureFile(const std::filesystem::path& saveFolder, int slot);

// The packed flags of line 6: the gauge kind in bits 0 and 1, the name plate in bit 2,
// the text window in bit 3, no-wait mode in bit 4, and the key lock bits 0..8 in bits
// 8..16 (files without them read as no keys locked).
std::int32_t packSceneFlags(const Scene& scene);
// False, leaving the scene alone, for a value with other bits or a gauge kind of 3.
bool unpackSceneFlags(std::int32_t flags, Scene& scene);

// The slot text: seventeen lines ending in CR LF.
std::string formatSlot(const SavePoint& sp);
// Reads a slot text into out (its picture left alone). False, leaving out unchanged, for
// anything that is not seventeen lines of the right kinds in range: a scenario outside
// 1..99, numbers that are not whole numbers or do not fit, other than 27 registers,
// texts that are not UTF-8 or too long. Line ends may be CR LF or LF.
bool parseSlot(std::string_view text, SavePoint& out);
// Whether the save point fits the text of its scenario file: its position inside the
// text and on a character boundary, and each cached label position at a line start (a
// slot of another version of the file, or edited by hand, fails).
bool fitsScenario(const SavePoint& sp, std::string_view scenario);

enum class SlotRead {
    Loaded,
    Missing, // no file: an empty slot
    Invalid, // unreadable, not a slot, or its positions lie outside its scenario file
};
// Reads slot n, checked against its scenario file in the data folder, with its picture
// (an empty picture when that is missing or not a 128 x 96 bitmap).
SlotRead readSlot(const std::filesystem::path& saveFolder, int slot, const std::filesystem::path& dataDir,
                  SavePoint& out);
// Writes the save point into slot n (atomically; the folder is made when missing) and
// its picture beside it (or removes an old picture when it has none). False when the
// slot file could not be written; the old slot is then as it was.
bool writeSlot(const std::filesystem::path& saveFolder, int slot, const SavePoint& sp);

// Whether a slot of this chapter may be loaded: bit (scenario - 1) of story mask 1.
bool loadAllowed(const app::Settings& settings, int scenario);

enum class CopyResult {
    Copied,
    SameSlot, // source and target are one slot: nothing is done
    NoSource, // the source slot is empty
    Failed,   // reading or writing failed; the target is as it was
};
// Copies slot `from` onto slot `to`, replacing it in one step, with its picture.
CopyResult copySlot(const std::filesystem::path& saveFolder, int from, int to);

enum class DeleteResult {
    Deleted,     // moved to the Trash
    Missing,     // nothing to delete
    TrashFailed, // the Trash refused; the slot is where it was
};
// Moves slot n and its picture to the desktop Trash.
DeleteResult deleteSlot(const std::filesystem::path& saveFolder, int slot);

// The screen at 1/8 size (each picture pixel the mean of an 8 x 8 block).
raster::Surface shrinkScreen(const raster::Surface& screen);

// "2024/05/01" and "21:04:33".
std::string formatSlotDate(const platform::LocalTime& t);
std::string formatSlotTime(const platform::LocalTime& t);

} // namespace story
