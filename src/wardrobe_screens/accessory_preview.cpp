// Laying the accessory pieces on the preview view. The pieces come already clipped to the
// view and the strip, so no copy leaves either picture.
#include "wardrobe_screens/accessory_preview.h"

#include "tryon/compose.h"
#include "ui/parts_regions.h"
#include "wardrobe_screens/accessory_rules.h"

namespace wardrobe_screens {

// Copies the pieces of every slot's accessory, as accessoryPieces lists them, from the strip in
// the parts picture onto the view, pixel by pixel.
void layAccessories(raster::Surface& view, const raster::Surface& parts, const base::StringTable& strings,
                    const files::AccessorySet& set)
{
    // Pieces are clipped to the fixed view and strip sizes, not to these surfaces, so smaller ones
    // leave the view untouched.
    if (view.width < kPreviewViewSize || view.height < kPreviewViewSize)
        return;
    const ui::parts::Region& strip = ui::parts::kAccessoryStrip;
    if (parts.width < strip.x + strip.width || parts.height < strip.y + strip.height)
        return;
    PieceList lists[files::kAccessorySlots];
    for (int s = 0; s < files::kAccessorySlots; ++s)
        lists[s] = accessoryPieces(strings, set.slots[std::size_t(s)]);
    // A pass 2 piece covers pass 1 whatever its slot; within a pass, later slots cover earlier
    // ones. Pass 0, which an empty slot also gets, matches neither round.
    for (int pass = 1; pass <= 2; ++pass)
        for (const PieceList& list : lists) {
            if (list.pass != pass)
                continue;
            for (const Piece& piece : list.pieces)
                for (int y = 0; y < piece.h; ++y)
                    for (int x = 0; x < piece.w; ++x) {
                        raster::Colour c = raster::pixelAt(parts, strip.x + piece.sx + x, strip.y + piece.sy + y);
                        // The mask ignores the top byte when comparing.
                        if ((c & 0xFFFFFF) != tryon::kSkipColour)
                            raster::setPixelAt(view, piece.x + x, piece.y + y, c);
                    }
        }
}

} // namespace wardrobe_screens
