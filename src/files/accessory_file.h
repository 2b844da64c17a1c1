// Accessory files (.acc, 21198 bytes): the header value summarises the occupied
// slots (bit i - 1 for slot i of 1..6, bit 6 for any of 7..22); the body is the
// 22 slot bytes.
#pragma once

#include "files/file_messages.h"
#include "raster/surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

constexpr int kAccessorySlots = 22;
constexpr int kBodyPartSlots = 6;        // head, eyes, mouth, neck, chest, hip
constexpr int kMaxAccessory = 70;        // accessories are numbered 1..70
constexpr int kFirstOtherAccessory = 55; // accessory 55 + k always sits in slot 7 + k
constexpr std::size_t kAccessoryFileBytes = 21198;

struct AccessorySet {
    std::array<std::uint16_t, kAccessorySlots> slots{}; // slot i + 1 at index i; 0 empty
};

int accessoryHeaderValue(const AccessorySet& set);
bool anyAccessory(const AccessorySet& set);
// A body-part slot holds 0..70; "other" slot 7 + k holds 0 or 55 + k.
bool validAccessorySet(const AccessorySet& set);

// Empty when no slot is occupied.
std::string encodeAccessoryFile(const AccessorySet& set, const raster::Surface& preview84);
// Exact length, magic, a nonzero header value (else 66) and valid slots.
FileResult decodeAccessoryFile(std::string_view bytes, AccessorySet& out);

FileResult writeAccessoryFile(const std::filesystem::path& path, const AccessorySet& set,
                              const raster::Surface& preview84);
FileResult readAccessoryFile(const std::filesystem::path& path, AccessorySet& out);

} // namespace files
