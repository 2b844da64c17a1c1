// Accessory numbers, slots, themed groups and preview pieces read from the string
// table. Letters, numbers and rectangles from the data are checked before they index
// anything.
#include "wardrobe_screens/accessory_rules.h"

#include "base/field_parser.h"

#include <algorithm>
#include <string_view>

namespace wardrobe_screens {

namespace {

constexpr int kCategories = 11; // A..K

// The body part (0..6) an accessory number belongs to by its range.
int naturalPart(int n) { return n >= files::kFirstOtherAccessory ? kOtherPart : -1; }

} // namespace

int accessoryCategory(const base::StringTable& strings, int n)
{
    if (n < 1 || n > files::kMaxAccessory)
        return -1;
    const std::string& letters = base::text(strings, kCategoryString);
    if (std::size_t(n) > letters.size())
        return -1;
    const int c = letters[std::size_t(n - 1)] - 'A';
    return c >= 0 && c < kCategories ? c : -1;
}

bool accessoryAvailable(const base::StringTable& strings, int mask, int n)
{
    const int c = accessoryCategory(strings, n);
    return c >= 0 && ((mask >> c) & 1) != 0;
}

int slotFor(int part, int n)
{
    if (n < 1 || n > files::kMaxAccessory)
        return 0;
    if (naturalPart(n) == kOtherPart)
        return files::kBodyPartSlots + 1 + (n - files::kFirstOtherAccessory);
    if (part < 0 || part >= files::kBodyPartSlots)
        return 0;
    return part + 1;
}

bool toggleAccessory(files::AccessorySet& set, int part, int n)
{
    const int slot = slotFor(part, n);
    if (slot == 0)
        return false;
    std::uint16_t& s = set.slots[std::size_t(slot - 1)];
    s = s == n ? 0 : std::uint16_t(n);
    return true;
}

bool wearing(const files::AccessorySet& set, int n)
{
    return n >= 1 && std::find(set.slots.begin(), set.slots.end(), std::uint16_t(n)) != set.slots.end();
}

int otherCount(const files::AccessorySet& set)
{
    return int(std::count_if(set.slots.begin() + files::kBodyPartSlots, set.slots.end(),
                             [](std::uint16_t v) { return v != 0; }));
}

std::array<int, kGroupSize> themedGroup(const base::StringTable& strings, int g)
{
    std::array<int, kGroupSize> out{};
    if (g < 1 || g > kThemedGroups)
        return out;
    std::vector<long> v = base::parseFieldList(base::text(strings, kFirstGroupString + g), ',');
    for (int i = 0; i < kGroupSize && i < int(v.size()); ++i) {
        const long n = v[std::size_t(i)];
        // Row i / 3 is the part the button wears into; an "other" row takes only
        // "other" accessories and a body-part row none of them.
        const bool other = i / 3 == kOtherPart;
        const bool fits = n >= 1 && n <= files::kMaxAccessory && (n >= files::kFirstOtherAccessory) == other;
        out[std::size_t(i)] = fits ? int(n) : 0;
    }
    return out;
}

Piece clipPiece(Piece p)
{
    if (p.w <= 0 || p.h <= 0)
        return {};
    // Both rectangles move together: what is cut from one side of the view is cut from
    // the same side of the source.
    auto cutLow = [&p](int& a, int& b, int& size) {
        const int lack = std::max(-a, -b);
        if (lack > 0) {
            a += lack;
            b += lack;
            size -= lack;
        }
    };
    cutLow(p.x, p.sx, p.w);
    cutLow(p.y, p.sy, p.h);
    p.w = std::min({p.w, kPreviewViewSize - p.x, kStripWidth - p.sx});
    p.h = std::min({p.h, kPreviewViewSize - p.y, kStripHeight - p.sy});
    if (p.w <= 0 || p.h <= 0)
        return {};
    return p;
}

PieceList accessoryPieces(const base::StringTable& strings, int n)
{
    PieceList list;
    if (n < 1 || n > files::kMaxAccessory)
        return list;
    std::string_view text = base::text(strings, kFirstPieceString + n);
    std::size_t end = text.find(';');
    base::Fields pass = base::parseFields(text.substr(0, end), ',', 1);
    list.pass = pass.value[0] == 1 || pass.value[0] == 2 ? int(pass.value[0]) : 0;
    while (end != std::string_view::npos) {
        text.remove_prefix(end + 1);
        end = text.find(';');
        base::Fields f = base::parseFields(text.substr(0, end), ',', 6);
        if (f.count < 6)
            continue;
        auto v = [&f](int i) { return int(std::clamp(f.value[i], -100000L, 100000L)); };
        Piece p = clipPiece({v(0), v(1), v(2), v(3), v(4), v(5)});
        if (p.w > 0)
            list.pieces.push_back(p);
    }
    return list;
}

} // namespace wardrobe_screens
