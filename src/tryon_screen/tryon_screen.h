// Mode 2, the try-on: the story's dressing selection with the garment judgement
// (sub-mode 0), the figure built over ticks behind a progress bar (sub-mode 1), and the
// picture view with its three views and picture saving (sub-mode 2).
#pragma once

#include "program/screen_table.h"

#include <filesystem>

struct Program;

namespace tryon_screen {

void registerTryOnScreen(program::ScreenTable& t);

// The local date a picture's name is made from.
struct PictureDate {
    int year = 2000, month = 1, day = 1;
};

// The bar's numbers: the build's lines, or for the story's try-on its own step of the
// story's count (done of total) with the build's lines as the fraction of that step.
struct Progress {
    long done = 0, total = 1;
};
Progress tryOnProgress(const Program& p);
// done x 100 / total, held to 0..100; a total of 0 or less counts as nothing done.
int progressPercent(long done, long total);
// The bar's width in pixels out of `width`, by the same rule.
int progressWidth(long done, long total, int width);

constexpr int kPicturesPerDay = 999;

// "BYYMMDD_NNN.bmp" in the folder (n = 1..999).
std::filesystem::path pictureName(const std::filesystem::path& folder, const PictureDate& d, int n);

enum class SaveResult : std::uint8_t {
    Saved,
    DayFull,   // all 999 names of the day are taken: nothing written
    Failed,    // the folder could not be made or the file could not be written
};

// Writes the 1024 x 768 screen surface under the first free name of the day, never
// over an existing file (a name taken meanwhile moves on to the next); the folder is
// made when missing. `written` is the file on success.
SaveResult saveScreenPicture(Program& p, const std::filesystem::path& folder, const PictureDate& d,
                             std::filesystem::path& written);

} // namespace tryon_screen
