// The material text files: "tt_m" (the default table), "tt_l" (the material list) and
// "tt_i" (the list a reset restores), one record a line as 14 comma-separated numbers:
// kind, texture, format, orientation, colour 1 red, green, blue, colour 2 red, green,
// blue, opacity 1, opacity 2, brightness 1, brightness 2.
#pragma once

#include "base/atomic_file.h"
#include "material/material.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace material {

constexpr int kMaterialFields = 14;

// What reading a material file found.
struct MaterialFileRead {
    bool opened = false; // the file was there; when not, the table is left as it was
    int records = 0;     // records taken
    int repaired = 0;    // of those, records with a value out of range, held to it
    int skipped = 0;     // lines without 14 numbers (for the default table: slots left as they were)
    bool full = false;   // lines were left unread at the table's capacity
    bool cutShort = false; // a blank line ended the reading before the last records
    bool tooLarge = false; // the file was larger than any list can be, and was not read

    // Records of the file that the list did not take: saving it would lose them.
    bool lostRecords() const { return skipped > 0 || full || cutShort || tooLarge; }
};

// One line with its newline.
std::string formatMaterialLine(const MaterialRecord& m);
// A line of 14 fields, each with at least one digit (spaces and a trailing carriage
// return allowed); every value is then held to its range. False leaves out unchanged.
bool parseMaterialLine(std::string_view line, MaterialRecord& out, bool* repaired = nullptr);
std::string formatMaterialList(const MaterialList& l);

// Reading stops at the first empty line, the end of the file or the capacity.
MaterialFileRead readMaterialTable(std::string_view text, MaterialTable& table);
MaterialFileRead readMaterialList(std::string_view text, MaterialList& l);
MaterialFileRead loadMaterialTable(const std::filesystem::path& file, MaterialTable& table);
// A list replaced by a file keeps no cursor (the screen searches for its material again).
MaterialFileRead loadMaterialList(const std::filesystem::path& file, MaterialList& l);
// Written to a temporary file and renamed over the old one; when anything failed the
// result says why, and the old file is as it was.
base::WriteResult saveMaterialList(const std::filesystem::path& file, const MaterialList& l);

// File names: the default table and the reset list in the data folder; the list in the
// user folder, read from the data folder until the user has saved one.
std::filesystem::path defaultTableFile(const std::filesystem::path& dataFolder);
std::filesystem::path initialListFile(const std::filesystem::path& dataFolder);
std::filesystem::path userListFile(const std::filesystem::path& userFolder);
std::filesystem::path listFileToRead(const std::filesystem::path& dataFolder,
                                     const std::filesystem::path& userFolder);

// The user's own list file and its backup, kept when a list that lost records on
// reading is saved over it.
std::filesystem::path userListBackupFile(const std::filesystem::path& userFolder);
// Saving the list over the user's file that held more than it: the file is renamed to
// the backup first (an older backup is replaced), then the list is written; when the
// write fails the file is put back. The error of the step that failed.
base::WriteResult saveMaterialListKeepingBackup(const std::filesystem::path& userFolder, const MaterialList& l);

// The list the program works with: the user's own file when there is one, else the
// starting list of the data folder (also when the user's file is too large to be a
// list). ownFile tells whether the user's file was read; store.userFileHoldsMore is set
// from what it lost.
MaterialFileRead loadWorkingList(MaterialStore& s, const std::filesystem::path& dataFolder,
                                 const std::filesystem::path& userFolder, bool& ownFile);

// Start-up: the default table from "tt_m" and the list from "tt_l"; false when the
// default table file was missing (its slots then keep their built-in values). What
// reading the list found goes to listRead; userFileHoldsMore is set when the user's own
// file lost records on the way.
bool loadMaterialTables(MaterialStore& s, const std::filesystem::path& dataFolder,
                        const std::filesystem::path& userFolder, MaterialFileRead* listRead = nullptr,
                        bool* ownFile = nullptr);

} // namespace material
