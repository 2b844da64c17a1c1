// The small material swatch on a button face, over the parts picture's material block.
#include "ui/material_swatch.h"

#include "material/material_render.h"
#include "program/program.h"
#include "ui/layout.h"
#include "ui/parts_regions.h"

namespace ui {

// Renders a material's swatch once at a fixed size into the scratch surface, then places it inside
// the button face's frame. A button 4 cells square leaves 12 * 4 - 12 = 36 pixels, the swatch's
// own size.
raster::Rect swatchFace(const Button& b) { return {b.faceX, b.faceY, 12 * b.width - 12, 12 * b.height - 12}; }

void drawFaceSwatch(Program& p, int b, const material::MaterialRecord& r, raster::Surface& scratch)
{
    if (!isButton(p.ui, b))
        return;
    raster::Rect f = swatchFace(p.ui.buttons[b]);
    const parts::Region& block = parts::kMaterialBlock;
    material::SwatchBackground background{&p.surfaces.parts, {block.x, block.y, block.width, block.height}, 1};
    material::drawSwatch(&p.materials.textures, r, kSwatchSize, background, scratch);
    // Other sizes are stretched to fill, proportions not kept: 8 x 4 cells give 84 x 36.
    if (f.width == kSwatchSize && f.height == kSwatchSize)
        raster::blockCopy(p.surfaces.faces, f.x, f.y, f.width, f.height, scratch, 0, 0);
    else
        raster::stretchCopy(p.surfaces.faces, f, scratch, {0, 0, kSwatchSize, kSwatchSize});
}

} // namespace ui
