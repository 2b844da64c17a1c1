// The reader fuzz bodies: decode, and for accepted input encode again and
// compare.
#include "fuzz_bodies.h"

#include "files/accessory_file.h"
#include "files/animation_files.h"
#include "files/file_header.h"
#include "files/garment_file.h"
#include "files/makeup_file.h"
#include "files/previews.h"
#include "raster/bmp.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

namespace {

// Calls abort rather than assert, so the checks also hold in builds with NDEBUG, and a fuzzer sees
// a crash.
void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The bytes must hold a complete header and preview, so this is called only after a decoder has
// accepted them.
raster::Surface previewOf(std::string_view bytes)
{
    raster::Surface p = files::makePreviewSurface();
    files::decodePreview(reinterpret_cast<const std::uint8_t*>(bytes.data()) + files::kHeaderBytes, p);
    return p;
}

// The same file but for header bytes 6 and 7, which readers do not look at.
bool sameFile(const std::string& written, std::string_view read)
{
    // Sizes are compared first: an encoder that returned nothing fails here, before compare(8)
    // could throw on a string that is too short.
    return written.size() == read.size() && written.compare(0, 6, read.substr(0, 6)) == 0 &&
           written.compare(8, std::string::npos, read.substr(8)) == 0;
}

} // namespace

// The order must match the Reader enumerators. The names are also the corpus folder names, and
// Count has no entry.
const char* readerName(Reader r)
{
    static const char* const kNames[] = {"garment", "accessory", "makeup", "edit", "play", "bitmap"};
    return kNames[int(r)];
}

// Rejecting input is a valid outcome and ends the run quietly. Only accepted input has to meet the
// checks.
void runReader(Reader r, const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    switch (r) {
    case Reader::Garment: {
        files::GarmentSet set;
        if (!files::decodeGarmentFile(bytes, 0, set))
            return;
        auto store = std::make_unique<garment::GarmentStore>();
        // Default materials do no harm to the comparison, because the slot they fill is not
        // stored.
        files::applyGarmentSet(set, true, material::MaterialTable{}, *store);
        check(sameFile(files::encodeGarmentFile(*store, 0, previewOf(bytes)), bytes));
        break;
    }
    case Reader::Accessory: {
        files::AccessorySet a;
        if (files::decodeAccessoryFile(bytes, a))
            check(sameFile(files::encodeAccessoryFile(a, previewOf(bytes)), bytes));
        break;
    }
    case Reader::Makeup: {
        wardrobe::MakeupSet m;
        if (files::decodeMakeupFile(bytes, m)) {
            const std::string again = files::encodeMakeupFile(m);
            check(again.substr(8) == bytes.substr(8)); // the reader ignores the header value
            // The picture is not checked; drawing it shows that accepted records can be drawn
            // without a crash.
            raster::Surface p;
            files::drawMakeupPreview(m, p);
        }
        break;
    }
    case Reader::AnimationEdit: {
        anim::AnimationEdit e;
        if (!files::decodeAnimationEdit(bytes, e))
            return;
        std::string again;
        // An accepted file may have no rows, and the encoder refuses that case.
        check(files::encodeAnimationEdit(e, previewOf(bytes), again) || e.rows.empty());
        anim::AnimationEdit back;
        // Row counts are compared instead of bytes, since blank lines and bare line feeds are
        // accepted but not written back.
        check(again.empty() || (files::decodeAnimationEdit(again, back) && back.rows.size() == e.rows.size()));
        break;
    }
    case Reader::AnimationPlay: {
        anim::AnimationPlay p;
        if (files::decodeAnimationPlay(bytes, p))
            check(p.lastFrame() >= 0 && p.firstLine <= p.lastFrame());
        break;
    }
    case Reader::Bitmap: {
        // The result is ignored: the call only has to survive the bytes.
        files::checkPictureBytes(data, size);
        raster::Image image;
        if (raster::decodeBmp(data, size, image) == raster::BmpError::None) {
            // The factors are widened before multiplying, so large dimensions do not overflow int.
            check(image.pixels.size() == std::size_t(image.width) * std::size_t(image.height));
            raster::Surface p;
            files::previewFromPicture(image, p);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace fuzz
