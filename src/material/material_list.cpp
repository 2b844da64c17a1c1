// The material record's rules and the material list's operations.
#include "material/material_list.h"

#include "material/texture_store.h"
#include "raster/colour.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace material {

namespace {

// Upper limit of both opacities and both brightnesses when repairMaterial clamps them.
constexpr int kMaxPercent = 100;

// The cursor's place after entries first..first+count-1 are taken out of a list of size.
int cursorAfterRemoval(int cursor, int first, int count, int newSize)
{
    if (cursor < first)
        return cursor;
    // A cursor inside the removed range lands on first, where the next surviving entry now sits;
    // one behind the range shifts by count. With first 1 and count 2, cursor 2 becomes 1 and
    // cursor 4 becomes 2.
    cursor = cursor < first + count ? first : cursor - count;
    // When the tail was removed, first equals newSize and no entry is left to mark: five entries
    // less the last two turn cursor 4 into 3, which is not below 3, so the result is -1.
    return cursor < newSize ? cursor : -1;
}

// Keys of the sort: hue with greys (saturation 0) at -1, then lightness.
std::tuple<int, int> colourKey(raster::Colour c)
{
    raster::Hls h = raster::rgbToHlsRaw(c);
    return {h.saturation == 0 ? -1 : h.hue, h.luminance};
}

// A strict order: records that tie on every key give false both ways, as std::stable_sort
// requires. Brightness and colour 2 are not keys, so entries differing only there keep their list
// order.
bool sortsBefore(const MaterialRecord& a, const MaterialRecord& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (isTexturedKind(a.kind)) {
        auto ta = std::tie(a.texture, a.format, a.orientation);
        auto tb = std::tie(b.texture, b.format, b.orientation);
        if (ta != tb)
            return ta < tb;
    }
    // The key leaves saturation out, so two colours of equal hue and lightness tie here and
    // opacity 1 decides.
    if (a.kind != 4 && a.kind != 9) {
        auto ca = colourKey(a.colour1), cb = colourKey(b.colour1);
        if (ca != cb)
            return ca < cb;
    }
    return a.opacity1 > b.opacity1;
}

// Rebuilds the list in the order of the indices, the cursor following its entry.
void reorder(MaterialList& l, const std::vector<int>& order)
{
    // The indices refer to the old positions, so the result is built apart and swapped in at the
    // end. The order may leave entries out, as removeDuplicates does; a cursor on an entry left
    // out, or a cursor of -1, ends as -1.
    std::vector<MaterialRecord> out;
    out.reserve(order.size());
    int cursor = -1;
    for (int index : order) {
        if (index == l.cursor)
            cursor = int(out.size());
        out.push_back(l.entries[std::size_t(index)]);
    }
    l.entries = std::move(out);
    l.cursor = cursor;
}

// Clamps as int before narrowing: 70000 cut to 16 bits first would become 4464 and could pass as a
// valid value.
std::int16_t clampShort(int v, int low, int high) { return std::int16_t(std::clamp(v, low, high)); }

} // namespace

bool isTexturedKind(int kind) { return kind >= kFirstTexturedKind && kind < kMaterialKinds; }

int defaultFormat(int kind)
{
    // Each default has to pass formatAllowed for its own kind, because repairMaterial falls back
    // on it without checking again.
    constexpr int kFormats[kMaterialKinds] = {0, 0, 0, 0, 0, 5, 2, 3, 3, 1};
    return kind >= 0 && kind < kMaterialKinds ? kFormats[kind] : 0;
}

bool formatAllowed(int kind, int format)
{
    if (format < 0 || format >= kMaterialFormats)
        return false;
    if (format == 0)
        return !isTexturedKind(kind) || kind == 4 || kind == 9;
    if (format == 1)
        return !isTexturedKind(kind) || kind == 9;
    return true;
}

void applyPresets(MaterialRecord& m)
{
    // These starting values stay for textured formats 0, 4, 5 and 6 and for the plain kinds other
    // than 1 and 3. Formats 1 and 3 keep opacities 100 and 0, so sampling fades between them.
    int op1 = 100, br1 = 50, op2 = 0, br2 = 0;
    if (m.kind == 1 || m.kind == 3) {
        op1 = 50;
        br1 = 0;
    } else if (isTexturedKind(m.kind) && (m.format == 1 || m.format == 3)) {
        br1 = 0;
    } else if (isTexturedKind(m.kind) && m.format == 2) {
        op2 = 100;
        br2 = 50;
    }
    m.opacity1 = std::int16_t(op1);
    m.brightness1 = std::int16_t(br1);
    m.opacity2 = std::int16_t(op2);
    m.brightness2 = std::int16_t(br2);
}

void setKind(MaterialRecord& m, int kind)
{
    // The kind is stored first because both later steps read it. Kind 12 is held to 9, which gives
    // format 1, opacities 100 and 0 and both brightnesses 0. Texture, orientation and colours stay
    // as they were.
    m.kind = clampShort(kind, 0, kMaterialKinds - 1);
    m.format = std::int16_t(defaultFormat(m.kind));
    applyPresets(m);
}

bool materialsEqual(const MaterialRecord& a, const MaterialRecord& b)
{
    if (a.kind != b.kind || a.opacity1 != b.opacity1 || a.brightness1 != b.brightness1)
        return false;
    bool textured = isTexturedKind(a.kind);
    // Sampling a plain kind reads only colour 1, opacity 1 and brightness 1, so leftover texture
    // settings must not make two records differ.
    if (!textured)
        return a.colour1 == b.colour1;
    if (a.texture != b.texture || a.format != b.format || a.orientation != b.orientation)
        return false;
    // Formats 0 and 1 take their colour from the texture itself, so colour 1 does not count there.
    if (a.format != 0 && a.format != 1 && a.colour1 != b.colour1)
        return false;
    if (a.format == 2 && a.colour2 != b.colour2)
        return false;
    // Only formats 1 to 3 mix the second opacity and brightness in; a new format that reads them
    // must be added here as well as in the sampling.
    if (a.format >= 1 && a.format <= 3 && (a.opacity2 != b.opacity2 || a.brightness2 != b.brightness2))
        return false;
    return true;
}

bool repairMaterial(MaterialRecord& m)
{
    MaterialRecord r = m;
    // The kind is settled before the format, whose check depends on it. A record of kind 6 with
    // format 0 gets format 2; its percentages are only clamped, not reset to the presets.
    r.kind = clampShort(r.kind, 0, kMaterialKinds - 1);
    r.texture = clampShort(r.texture, 0, kTexturesPerKind - 1);
    if (!formatAllowed(r.kind, r.format)) // out of range or not offered for the kind
        r.format = std::int16_t(defaultFormat(r.kind));
    r.orientation = clampShort(r.orientation, 0, kMaterialOrientations - 1);
    r.colour1 &= 0xFFFFFF;
    r.colour2 &= 0xFFFFFF;
    r.opacity1 = clampShort(r.opacity1, 0, kMaxPercent);
    r.opacity2 = clampShort(r.opacity2, 0, kMaxPercent);
    r.brightness1 = clampShort(r.brightness1, 0, kMaxPercent);
    r.brightness2 = clampShort(r.brightness2, 0, kMaxPercent);
    bool changed = std::tie(r.kind, r.texture, r.format, r.orientation, r.colour1, r.colour2, r.opacity1,
                            r.opacity2, r.brightness1, r.brightness2) !=
                   std::tie(m.kind, m.texture, m.format, m.orientation, m.colour1, m.colour2, m.opacity1,
                            m.opacity2, m.brightness1, m.brightness2);
    m = r;
    return changed;
}

bool insertEntries(MaterialList& l, int at, const MaterialRecord* records, int count)
{
    int size = int(l.entries.size());
    // Filling the list exactly to kListCapacity is accepted; one entry more is refused before
    // anything changes.
    if (count < 0 || size + count > kListCapacity)
        return false;
    at = std::clamp(at, 0, size);
    // The records must not lie inside l.entries, since the insertion may move that storage while
    // they are read; copyEntries makes its own copy for this reason.
    l.entries.insert(l.entries.begin() + at, records, records + count);
    // An entry at the insertion point is pushed back too, hence the equality: cursor 3 with two
    // records inserted at 3 becomes 5. A cursor of -1 is below every position and stays.
    if (l.cursor >= at)
        l.cursor += count;
    return true;
}

bool insertEntry(MaterialList& l, int at, const MaterialRecord& m) { return insertEntries(l, at, &m, 1); }

bool appendEntry(MaterialList& l, const MaterialRecord& m)
{
    return insertEntries(l, int(l.entries.size()), &m, 1);
}

bool copyEntries(MaterialList& l, int first, int count, int at)
{
    int size = int(l.entries.size());
    first = std::clamp(first, 0, size);
    // A range running past the end is shortened: with five entries, first 3 and count 4 copy two.
    count = std::clamp(count, 0, size - first);
    std::vector<MaterialRecord> copy(l.entries.begin() + first, l.entries.begin() + first + count);
    return insertEntries(l, at, copy.data(), count);
}

void removeEntries(MaterialList& l, int first, int count)
{
    int size = int(l.entries.size());
    first = std::clamp(first, 0, size);
    count = std::clamp(count, 0, size - first);
    l.entries.erase(l.entries.begin() + first, l.entries.begin() + first + count);
    if (l.cursor >= size)
        l.cursor = -1;
    if (l.cursor >= 0)
        l.cursor = cursorAfterRemoval(l.cursor, first, count, size - count);
}

void moveEntries(MaterialList& l, int first, int count, int at)
{
    int size = int(l.entries.size());
    first = std::clamp(first, 0, size);
    count = std::clamp(count, 0, size - first);
    at = std::clamp(at, 0, size);
    if (at >= first && at <= first + count)
        return; // already there
    // Positions first to first + count all leave the list as it is, so only real moves get here.
    // Both first and at count positions before the move.
    std::vector<int> order;
    order.reserve(std::size_t(size));
    // Runs one step past the last entry so that at = size still emits the block. Moving entries 1
    // and 2 of five to at 4 gives the order 0, 3, 1, 2, 4.
    for (int i = 0; i <= size; ++i) {
        if (i == at)
            for (int k = first; k < first + count; ++k)
                order.push_back(k);
        if (i < size && (i < first || i >= first + count))
            order.push_back(i);
    }
    reorder(l, order);
}

int findEntry(const MaterialList& l, const MaterialRecord& m)
{
    for (std::size_t i = 0; i < l.entries.size(); ++i)
        if (materialsEqual(l.entries[i], m))
            return int(i);
    return -1;
}

void sortList(MaterialList& l)
{
    // Indices are sorted instead of records so that reorder can tell where the cursor's entry
    // went.
    std::vector<int> order(l.entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return sortsBefore(l.entries[std::size_t(a)], l.entries[std::size_t(b)]);
    });
    reorder(l, order);
}

int removeDuplicates(MaterialList& l)
{
    // Old indices of the entries that stay, ascending; each entry is compared with these alone, so
    // the earliest of equal entries survives.
    std::vector<int> kept;
    int cursor = l.cursor;
    for (int i = 0; i < int(l.entries.size()); ++i) {
        auto same = std::find_if(kept.begin(), kept.end(), [&](int k) {
            return materialsEqual(l.entries[std::size_t(k)], l.entries[std::size_t(i)]);
        });
        if (same == kept.end())
            kept.push_back(i);
        else if (i == l.cursor)
            cursor = *same;
    }
    int removed = int(l.entries.size() - kept.size());
    // Set before reorder, which looks for the cursor among the kept old indices and would
    // otherwise drop it to -1. For entries A, B, A with cursor 2, kept is 0, 1, the cursor becomes
    // 0 and the result is 1.
    l.cursor = cursor;
    reorder(l, kept);
    return removed;
}

} // namespace material
