// The material text files: "tt_m" (the default table), "tt_l" (the material list) and
// "tt_i" (the list a reset restores), one record a line as 14 comma-separated numbers:
// kind, texture, format, orientation, colour 1 red, green, blue, colour 2 red, green,
// blue, opacity 1, opacity 2, brightness 1, brightness 2.
#pragma once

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
// Written to a temporary file and renamed over the old one: false when anything failed,
// and then the old file is as it was.
bool saveMaterialList(const std::filesystem::path& file, const MaterialList& l);

// File names: the default table and the reset list in the data folder; the list in the
// user folder, read from the data folder until the user has saved one.
std::filesystem::path defaultTableFile(const std::filesystem::path& dataFolder);
std::filesystem::path initialListFile(const std::filesystem::path& dataFolder);
std::filesystem::path userListFile(const std::filesystem::path& userFolder);
std::filesystem::path listFileToRead(const std::filesystem::path& dataFolder,
                                     const std::filesystem::path& userFolder);

// Start-up: the default table from "tt_m" and the list from "tt_l"; false when the
// default table file was missing (its slots then keep their built-in values).
bool loadMaterialTables(MaterialStore& s, const std::filesystem::path& dataFolder,
                        const std::filesystem::path& userFolder);

} // namespace material
