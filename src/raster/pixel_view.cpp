// Display-format surfaces as host pixel views: the colour word layout is the host's,
// so a view only needs the rows' start and pitch.
#include "raster/pixel_view.h"

namespace raster {

platform::PixelView pixelView(const Surface& s)
{
    if (s.format != PixelFormat::Word32 || s.width <= 0 || s.height <= 0 || s.stride % 4 != 0
        || s.stride < 4 * s.width
        || s.bytes.size() < std::size_t(s.stride) * std::size_t(s.height - 1) + 4 * std::size_t(s.width))
        return {};
    return {reinterpret_cast<const std::uint32_t*>(s.bytes.data()), s.width, s.height, s.stride / 4};
}

} // namespace raster
