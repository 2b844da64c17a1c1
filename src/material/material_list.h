// The rules of the material record (equality, the format a kind starts with, the
// percentage presets, the ranges every value is held to) and the operations on the
// material list: insertion within its capacity, removal, moves, search, sort and
// duplicate removal, each keeping the list's cursor on the entry it marks.
#pragma once

#include "material/material.h"

namespace material {

constexpr int kMaterialKinds = 10;
constexpr int kMaterialFormats = 7;
constexpr int kMaterialOrientations = 8;
constexpr int kListFullMessage = 27; // message request shown when an insertion would overfill the list

bool isTexturedKind(int kind);
// The format a kind gets when it is picked: 0 for the plain kinds and kind 4, 5, 2, 3, 3, 1 for 5..9.
int defaultFormat(int kind);
// Whether the materials screen offers the format for the kind (format 0 only for kinds
// 4 and 9, format 1 only for kind 9; the plain kinds ignore the format).
bool formatAllowed(int kind, int format);
// Sets opacity 1, brightness 1, opacity 2, brightness 2 to the presets of the record's
// kind and format (done whenever either changes).
void applyPresets(MaterialRecord& m);
// Picks a kind: its default format and the presets.
void setKind(MaterialRecord& m, int kind);

// Equality of search, duplicate removal and the menus: only the values that show count.
bool materialsEqual(const MaterialRecord& a, const MaterialRecord& b);
// Holds every value of a record in its range (kind, texture, format for the kind,
// orientation, percentages 0..100, colour channels are whole bytes already); true when
// something had to change.
bool repairMaterial(MaterialRecord& m);

// Insertion of count records before entry at (clamped to 0..size). Refused, the list
// unchanged, when it would hold more than kListCapacity entries.
bool insertEntries(MaterialList& l, int at, const MaterialRecord* records, int count);
bool insertEntry(MaterialList& l, int at, const MaterialRecord& m);
bool appendEntry(MaterialList& l, const MaterialRecord& m);
// Inserts a copy of entries first..first+count-1 before entry at (the range may overlap at).
bool copyEntries(MaterialList& l, int first, int count, int at);
// Removes entries first..first+count-1. A cursor after them shifts back; a cursor inside
// moves to the first entry after the removed ones, or none when the list ends there.
void removeEntries(MaterialList& l, int first, int count);
// Moves entries first..first+count-1 so that they start before what was entry at
// (at = size moves them to the end); the cursor stays on its entry.
void moveEntries(MaterialList& l, int first, int count, int at);

// The first entry equal to m, or -1.
int findEntry(const MaterialList& l, const MaterialRecord& m);
// Stable sort: kind; for textured kinds texture, format, orientation; for kinds other
// than 4 and 9 the hue of colour 1 (greys first) and its lightness; opacity 1 descending.
void sortList(MaterialList& l);
// Keeps the first of every set of equal entries; returns how many were removed. A cursor
// on a removed entry moves to the equal entry that stays.
int removeDuplicates(MaterialList& l);

} // namespace material
