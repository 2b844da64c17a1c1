// Garment files (.qxd): the header value is the mask of the base garments
// stored; for each, in ascending order, its four element lists (drawing front,
// drawing back, fill front, fill back; each a 20-byte head whose first word is
// the count, then the elements) and the 240-byte block of its material
// slots 1..10.
#pragma once

#include "files/file_messages.h"
#include "garment/garment.h"
#include "raster/surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace files {

constexpr std::size_t kListHeadBytes = 20;
constexpr std::size_t kElementBytes = 20;
constexpr std::size_t kSettingsBlockBytes = 240; // material slots 1..10, 24 bytes each
constexpr std::uint16_t kAllGarments = 0x0fff;
// The largest legal file: twelve garments of four full lists.
constexpr std::size_t kMaxGarmentFileBytes =
    21176 + garment::kBaseGarmentCount *
                (garment::kListCount * (kListHeadBytes + garment::kListCapacity * kElementBytes) + kSettingsBlockBytes);

// What a garment file gave: the garments taken in (bit n - 1 of mask: garment n
// is in garments[n - 1]). Material slot 0 is not stored in files; it is filled
// in when the set is put into a store.
struct GarmentSet {
    std::uint16_t mask = 0;
    std::uint16_t storedMask = 0; // every garment the file holds, wanted or not
    std::array<std::unique_ptr<garment::StoredGarment>, garment::kBaseGarmentCount> garments;
};

// The bytes of a file holding the garments of `mask` (0: all) that the store
// has. Empty when that leaves none.
std::string encodeGarmentFile(const garment::GarmentStore& store, std::uint16_t mask, const raster::Surface& preview84);
// Checks the whole file (magic, every list head, the length they add up to,
// every material record) before taking anything; then takes the stored garments
// that are in `wanted` (0: all twelve). On failure `out` is as it was.
FileResult decodeGarmentFile(std::string_view bytes, std::uint16_t wanted, GarmentSet& out);

// Writers and readers of a path. Writing with nothing to write gives {false, 0}
// and leaves the path alone.
FileResult writeGarmentFile(const std::filesystem::path& path, const garment::GarmentStore& store, std::uint16_t mask,
                            const raster::Surface& preview84);
FileResult readGarmentFile(const std::filesystem::path& path, std::uint16_t wanted, GarmentSet& out);

// Puts a read set into the store: with `replace` the store is emptied first
// (every garment back to the defaults), then each garment of the set replaces
// its slot and is marked stored; slot 0 of its material table comes from
// `defaults`.
void applyGarmentSet(const GarmentSet& set, bool replace, const material::MaterialTable& defaults,
                     garment::GarmentStore& store);

// ---- Opening a file to add to the present garments ----

// How a file is taken in: whether the store is emptied first and which
// garments.
struct GarmentLoad {
    bool replace = false;
    std::uint16_t wanted = kAllGarments;
};

enum class AppendChoice {
    Plain,      // nothing of the file is present: take it all
    AskDiscard, // the file holds a present garment: ask message 341 first
};

// Whether opening a file whose header value is `fileMask` onto the `present`
// garments needs the question of message 341.
AppendChoice appendChoice(std::uint16_t fileMask, std::uint16_t present);
// The load after the answer: yes takes every garment of the file over the
// present ones, no only the garments not yet present.
GarmentLoad appendLoad(bool discardCurrent, std::uint16_t present);
// Opening only base garment g (1..12), replacing it when present.
GarmentLoad partialLoad(int garment);
// Opening a file in place of everything present.
inline GarmentLoad replaceLoad() { return {true, kAllGarments}; }
// Saving only base garment g.
inline std::uint16_t singleGarmentMask(int garment) { return std::uint16_t(1u << (garment - 1)); }

} // namespace files
