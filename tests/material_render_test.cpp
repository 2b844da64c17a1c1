// Material sampling at chosen positions: plain kinds, texture position by orientation,
// light/dark inversion with its shade range, each format's colour, opacity and
// brightness, the blend over a base pixel, swatches, and the composed picture: its hook
// and every pixel of both faces over a mottled stage.
#include "garment/render.h"
#include "material/material_render.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

using raster::rgb;

// Width and height differ, so a lookup that swaps columns and rows, or wraps by the wrong size,
// reads another pixel.
constexpr int kW = 5, kH = 3; // fixture textures are 5 x 3

// A store with texture 0 of each textured kind: kind 4 pixels are (column, row, 7) with
// shade range (40, 200), kind 9 pixels (column, row, 9, 60 x column), grey kinds 40 x
// column + row; texture 1 of kind 4 is one pixel of level 120 with range (40, 200).
material::TextureStore fixtureStore()
{
    // The image opens with one four-byte offset per texture. An offset left at 0 means that the
    // texture is absent, which the fallback tests rely on.
    std::vector<std::uint8_t> image(std::size_t(material::kTextureCount) * 4, 0);
    auto add = [&image](int kind, int texture, std::vector<std::uint8_t> bytes) {
        // Taken before the bytes are appended, so the offset points at the texture's own header.
        std::size_t offset = image.size();
        int e = (kind - 4) * material::kTexturesPerKind + texture;
        // The offset is stored with its highest byte first: b = 0 shifts by 24 and b = 3 by 0.
        for (int b = 0; b < 4; ++b)
            image[std::size_t(e) * 4 + std::size_t(b)] = std::uint8_t(offset >> (24 - 8 * b));
        image.insert(image.end(), bytes.begin(), bytes.end());
    };
    for (int kind = 4; kind <= 9; ++kind) {
        std::uint8_t low = kind == 4 ? 40 : 0, high = kind == 4 ? 200 : 255;
        // A texture starts with width, height and the two ends of its shade range, and its pixels
        // follow row by row: three bytes each for kind 4, four for kind 9 and one for the grey
        // kinds.
        std::vector<std::uint8_t> b = {kW, kH, low, high};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (kind == 4 || kind == 9) {
                    b.insert(b.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(kind == 4 ? 7 : 9)});
                    if (kind == 9)
                        b.push_back(std::uint8_t(60 * x));
                } else {
                    b.push_back(std::uint8_t(40 * x + y));
                }
            }
        add(kind, 0, b);
    }
    // The mean of 100, 120 and 140 is 120, inside the range. The next texture averages 20, which
    // is below it.
    add(4, 1, {1, 1, 40, 200, 100, 120, 140});
    add(4, 2, {1, 1, 40, 200, 10, 20, 30});
    material::TextureStore s;
    // EXPECT is needed here because the ASSERT macros return without a value, which a function
    // that returns a store cannot do.
    EXPECT_TRUE(material::parseTextureStore(image.data(), image.size(), s));
    return s;
}

const material::TextureStore& store()
{
    // Built at the first call and kept until the program ends, so a pointer to it, such as the one
    // the workspace holds, stays valid.
    static material::TextureStore s = fixtureStore();
    return s;
}

// Fields are set by hand without presets. Opacity runs from 100 down to 0 and brightness from 80
// to 20, so a result in between tells how much of each end went into it.
material::MaterialRecord textured(int kind, int texture, int format, int orientation)
{
    material::MaterialRecord r;
    r.kind = std::int16_t(kind);
    r.texture = std::int16_t(texture);
    r.format = std::int16_t(format);
    r.orientation = std::int16_t(orientation);
    r.colour1 = rgb(200, 100, 0);
    r.colour2 = rgb(0, 50, 250);
    r.opacity1 = 100;
    r.opacity2 = 0;
    r.brightness1 = 80;
    r.brightness2 = 20;
    return r;
}

TEST(MaterialRender, PlainKindsGiveColourOneEverywhere)
{
    // Format 6 and orientation 5 would alter a textured kind, but they must have no effect on
    // these, and neither must positions far outside a face.
    for (int kind : {0, 1, 2, 3}) {
        material::MaterialRecord r = textured(kind, 0, 6, 5);
        r.opacity1 = 40;
        for (auto [x, y] : {std::pair{0, 0}, {687, 3}, {-20, 900}}) {
            material::MaterialSample m = material::sampleMaterial(&store(), r, x, y);
            EXPECT_EQ(m.colour, rgb(200, 100, 0)) << kind;
            EXPECT_EQ(m.opacity, 40) << kind;
            EXPECT_EQ(m.brightness, 80) << kind;
        }
    }
}

TEST(MaterialRender, OrientationChoosesTheTexturePixel)
{
    struct Case {
        int orientation, x, y, column, row;
    };
    // Orientation 0 takes the column from x and the row from y. Orientation 1 takes them from y
    // and 1024 - x, 2 from 768 - y and x, 3 from 1024 - x and 768 - y, each wrapped by the
    // texture's size. In the last row 1024 - 1300 is -276, whose remainder by 5 is -1 in C++, so
    // the width is added to reach column 4.
    const Case cases[] = {
        {0, 7, 4, 7 % kW, 4 % kH},
        {0, -1, -1, kW - 1, kH - 1}, // positions before the face wrap like any other
        {1, 10, 2, 2 % kW, (1024 - 10) % kH},
        {2, 10, 2, (768 - 2) % kW, 10 % kH},
        {3, 10, 2, (1024 - 10) % kW, (768 - 2) % kH},
        {3, 1300, 900, ((1024 - 1300) % kW + kW) % kW, ((768 - 900) % kH + kH) % kH},
    };
    for (const Case& c : cases) {
        material::MaterialSample m = material::sampleMaterial(&store(), textured(4, 0, 0, c.orientation),
            c.x, c.y);
        EXPECT_EQ(m.colour, rgb(c.column, c.row, 7)) << c.orientation << " at " << c.x << "," << c.y;
    }
}

TEST(MaterialRender, InvertedOrientationsInvertLightAndDark)
{
    // Adding 4 to an orientation keeps its position and inverts the channels. At (10, 2)
    // orientation 3 finds column 4 and row 1, so (4, 1, 7) becomes (251, 254, 248).
    material::MaterialSample m = material::sampleMaterial(&store(), textured(4, 0, 0, 4 + 3), 10, 2);
    EXPECT_EQ(m.colour, rgb(255 - (1024 - 10) % kW, 255 - (768 - 2) % kH, 255 - 7));
    // Grey kinds: level 40 x column + row, inverted.
    material::MaterialSample g = material::sampleMaterial(&store(), textured(5, 0, 0, 4), 2, 1);
    EXPECT_EQ(g.colour, rgb(255 - 81, 255 - 81, 255 - 81));
}

TEST(MaterialRender, ColourTexturesStretchTheirShadeRange)
{
    // The shade is (level - low) * 255 / (high - low), held to 0 to 255. Inversion flips the range
    // as well as the level, so level 120 gives 80 * 255 / 160 = 127 either way. Level 20 inverts
    // to 235, above the flipped top of 215, and so gives 255.
    struct Case {
        int texture, orientation, shade;
    };
    // Texture 1 has level 120 in range (40, 200); inverted it is 135 in range (55, 215).
    // Texture 2 has level 20, below the range: the darkest shade.
    const Case cases[] = {{1, 0, (120 - 40) * 255 / 160}, {1, 4, (135 - 55) * 255 / 160}, {2, 0, 0}, {2, 4,
        255}};
    for (const Case& c : cases) {
        material::MaterialRecord r = textured(4, c.texture, 3, c.orientation);
        material::MaterialSample m = material::sampleMaterial(&store(), r, 0, 0);
        // The shade weighs the two ends of opacity and brightness. Shade 127 gives 100 * 127 / 255
        // = 49 for the opacity, and 12720 / 255 = 49 for the brightness.
        EXPECT_EQ(m.opacity, 100 * c.shade / 255) << c.texture << "/" << c.orientation;
        EXPECT_EQ(m.brightness, (80 * c.shade + 20 * (255 - c.shade)) / 255) << c.texture << "/"
            << c.orientation;
        EXPECT_EQ(m.colour, rgb(200, 100, 0));
    }
}

TEST(MaterialRender, FormatsTurnTheTextureIntoColourOpacityAndBrightness)
{
    // Formats 4, 5 and 6 differ in how far the level may stray from 128: a quarter of the way,
    // half, or all of it. Level 0 becomes 96 under format 4 and stays 0 under format 6, and level
    // 160 becomes 136 or stays 160. Below 128 the colour darkens towards black, above it lightens
    // towards white.
    struct Case {
        const char* what;
        int kind, format, x, y;
        raster::Colour colour;
        int opacity, brightness;
    };
    // Grey level at (x, y) of the fixture is 40 x + y; shade(200,100,0) by v is c v / 128
    // below 128 and (c (255 - v) + 255 (v - 128)) / 127 from 128 up.
    const Case cases[] = {
        {"own colours", 4, 0, 3, 1, rgb(3, 1, 7), 100, 80},
        {"own colours, transparency 180", 9, 1, 3, 1, rgb(3, 1, 9), 100 * 180 / 255,
         (80 * 180 + 20 * 75) / 255},
        {"own colours, transparency 0", 9, 1, 0, 2, rgb(0, 2, 9), 0, 20},
        {"two colours at shade 0", 6, 2, 0, 0, rgb(0, 50, 250), 0, 20},
        {"two colours at shade 121", 6, 2, 3, 1,
         rgb(200 * 121 / 255, (50 * 134 + 100 * 121) / 255, 250 * 134 / 255), 100 * 121 / 255,
         (80 * 121 + 20 * 134) / 255},
        {"net at shade 160", 7, 3, 4, 0, rgb(200, 100, 0), 100 * 160 / 255, (80 * 160 + 20 * 95) / 255},
        {"lace at shade 0", 8, 3, 0, 0, rgb(200, 100, 0), 0, 20},
        {"weak shading of 0", 5, 4, 0, 0, rgb(200 * 96 / 128, 100 * 96 / 128, 0), 100, 80},
        {"middle shading of 1", 5, 5, 0, 1, rgb(200 * 64 / 128, 100 * 64 / 128, 0), 100, 80},
        {"strong shading of 0", 5, 6, 0, 0, rgb(0, 0, 0), 100, 80},
        {"strong shading of 160", 5, 6, 4, 0,
         rgb((200 * 95 + 255 * 32) / 127, (100 * 95 + 255 * 32) / 127, 255 * 32 / 127), 100, 80},
        {"weak shading of 160", 5, 4, 4, 0,
         rgb((200 * 119 + 255 * 8) / 127, (100 * 119 + 255 * 8) / 127, 255 * 8 / 127), 100, 80},
    };
    // With orientation 0 and positions inside the texture, x and y are the fixture's own column
    // and row.
    for (const Case& c : cases) {
        material::MaterialSample m = material::sampleMaterial(&store(), textured(c.kind, 0, c.format, 0),
            c.x, c.y);
        EXPECT_EQ(m.colour, c.colour) << c.what;
        EXPECT_EQ(m.opacity, c.opacity) << c.what;
        EXPECT_EQ(m.brightness, c.brightness) << c.what;
    }
}

TEST(MaterialRender, ShadeOfTheMiddleAndTheEndsOfTheRange)
{
    // A grey texture of the three levels 128, 255 and 0.
    std::vector<std::uint8_t> image(std::size_t(material::kTextureCount) * 4, 0);
    std::size_t at = image.size();
    // All the offsets lead to the same texture, so whichever entry the record names finds it.
    for (int e = 0; e < material::kTextureCount; ++e)
        for (int b = 0; b < 4; ++b)
            image[std::size_t(e) * 4 + std::size_t(b)] = std::uint8_t(at >> (24 - 8 * b));
    // The header says three pixels by one with the full range 0 to 255, and three grey levels
    // follow.
    image.insert(image.end(), {3, 1, 0, 255, 128, 255, 0});
    material::TextureStore s;
    ASSERT_TRUE(material::parseTextureStore(image.data(), image.size(), s));
    material::MaterialRecord r = textured(5, 0, 6, 0);
    // Level 128 is where the two formulas meet: (200 * 127 + 255 * 0) / 127 is 200 again.
    EXPECT_EQ(material::sampleMaterial(&s, r, 0, 0).colour, rgb(200, 100, 0)) << "128 leaves colour 1";
    EXPECT_EQ(material::sampleMaterial(&s, r, 1, 0).colour, rgb(255, 255, 255)) << "255 gives white";
    EXPECT_EQ(material::sampleMaterial(&s, r, 2, 0).colour, rgb(0, 0, 0)) << "0 gives black";
}

TEST(MaterialRender, GreyPixelsNeverBorrowTheirNeighboursBytes)
{
    // Format 0 and 1 on a grey kind: the pixel's level in every channel and as transparency.
    material::MaterialSample m = material::sampleMaterial(&store(), textured(8, 0, 1, 0), 4, 2);
    // The position is the last pixel of the texture, level 40 * 4 + 2 = 162. Taking three bytes
    // for a colour here would run into whatever follows the texture.
    EXPECT_EQ(m.colour, rgb(162, 162, 162));
    EXPECT_EQ(m.opacity, 100 * 162 / 255);
    // Kind 4 has no transparency byte: format 1 keeps it at opacity 1.
    EXPECT_EQ(material::sampleMaterial(&store(), textured(4, 0, 1, 0), 4, 2).opacity, 100);
}

TEST(MaterialRender, MissingTexturesAndBadRecordValuesFallBackSafely)
{
    material::MaterialRecord r = textured(4, 0, 0, 0);
    // An opacity other than the helper's 100 shows that the fallback uses the record's first
    // opacity and not a fixed value.
    r.opacity1 = 70;
    struct Case {
        const char* what;
        const material::TextureStore* s;
        int texture;
    };
    // Texture 9 has an offset of 0, while 80 and -3 are outside the numbers a kind can have. All
    // of them must give colour 1, just as having no store does.
    const Case cases[] = {{"no store", nullptr, 0}, {"absent texture", &store(), 9},
        {"texture out of range", &store(), 80},
                          {"negative texture", &store(), -3}};
    for (const Case& c : cases) {
        r.texture = std::int16_t(c.texture);
        material::MaterialSample m = material::sampleMaterial(c.s, r, 3, 3);
        EXPECT_EQ(m.colour, rgb(200, 100, 0)) << c.what;
        EXPECT_EQ(m.opacity, 70) << c.what;
    }
    // The record did not pass through the file reader, which would have held its values to their
    // ranges, so sampling has to cope with them itself.
    material::MaterialRecord wild = textured(6, 0, 99, -5);
    wild.opacity1 = 400;
    wild.opacity2 = -50;
    wild.colour1 = 0xff123456;
    material::MaterialSample m = material::sampleMaterial(&store(), wild, 1, 1);
    EXPECT_GE(m.opacity, 0);
    EXPECT_LE(m.opacity, 100);
    EXPECT_EQ(m.colour >> 24, 0u) << "the top byte of a colour word is never passed on";
    material::MaterialRecord plain;
    plain.kind = 12;
    plain.colour1 = rgb(1, 2, 3);
    EXPECT_EQ(material::sampleMaterial(&store(), plain, 0, 0).colour, rgb(1, 2, 3))
        << "unknown kinds are plain";
}

TEST(MaterialRender, OpacityBlendsOverTheBase)
{
    material::MaterialRecord black;
    black.colour1 = rgb(0, 0, 0);
    black.opacity1 = 50;
    // Each channel is (colour * opacity + base * (100 - opacity)) / 100, rounded down: 255 * 50 /
    // 100 is 127.
    EXPECT_EQ(material::materialColour(&store(), black, 0, 0, rgb(255, 255, 255)), rgb(127, 127, 127));
    black.opacity1 = 100;
    EXPECT_EQ(material::materialColour(&store(), black, 0, 0, rgb(255, 255, 255)), rgb(0, 0, 0));
    material::MaterialRecord net = textured(7, 0, 3, 0); // level 40 x + y sets the opacity
    EXPECT_EQ(material::materialColour(&store(), net, 0, 0, rgb(10, 20, 30)), rgb(10, 20, 30)) << "a hole";
    // Level 121 gives an opacity of 47, so red becomes 200 * 47 / 100 = 94 and blue 250 * 53 / 100
    // = 132.
    int a = 100 * 121 / 255;
    EXPECT_EQ(material::materialColour(&store(), net, 3, 1, rgb(0, 0, 250)),
              rgb(200 * a / 100, 100 * a / 100, 250 * (100 - a) / 100));
}

TEST(MaterialRender, SwatchShowsColumnsAcrossAndRowsDown)
{
    raster::Surface out = raster::makeSurface(36, 36);
    raster::Surface back = raster::makeSurface(4, 4);
    // One colour all over makes the base the same for every swatch pixel, wherever in the backdrop
    // it is taken from.
    raster::fillRect(back, 0, 0, 4, 4, rgb(0, 0, 100));
    material::MaterialRecord r = textured(9, 0, 1, 0); // transparency 60 x column
    material::drawSwatch(&store(), r, 36, {&back, {0, 0, 4, 4}, 1}, out);
    EXPECT_EQ(raster::readPixel(out, 3, 1), material::materialColour(&store(), r, 3, 1, rgb(0, 0, 100)));
    // Column 3 has transparency 180 and column 1 only 60, so the two pixels would match only if
    // the axes had been mixed up.
    EXPECT_NE(raster::readPixel(out, 3, 1), raster::readPixel(out, 1, 3)) << "not transposed";
    EXPECT_EQ(raster::readPixel(out, 0, 2), rgb(0, 0, 100)) << "column 0 is clear";
    // 36 is larger than the texture both ways: 35 wraps to column 0 and row 2.
    EXPECT_EQ(raster::readPixel(out, 35, 35), raster::readPixel(out, 35 % kW, 35 % kH))
        << "the texture repeats";
}

TEST(MaterialRender, ComposedPictureUsesTheWorkspacesStore)
{
    material::MaterialTable m;
    m[3] = textured(4, 0, 0, 0);
    EXPECT_EQ(garment::materialColourAt(nullptr, m, 3, 2, 1, rgb(9, 9, 9)), rgb(200, 100, 0)) << "no store: colour 1";
    EXPECT_EQ(garment::materialColourAt(&store(), m, 3, 2, 1, rgb(9, 9, 9)), rgb(2, 1, 7));
    // A value without a slot leaves the base as it is and must not be used as an index into the
    // table.
    EXPECT_EQ(garment::materialColourAt(&store(), m, 11, 2, 1, rgb(9, 9, 9)), rgb(9, 9, 9)) << "not a slot";
}

// Every face and half-size pixel of the composed picture is the material colour of its
// value over the stage pixel, for every kind, format and orientation, half opaque.
TEST(MaterialRender, ComposedFacesGiveEachPixelItsMaterialOverTheStage)
{
    auto w = std::make_unique<garment::Workspace>();
    ASSERT_TRUE(garment::allocatePictures(w->pictures));
    w->textures = &store();
    // The fixed seed gives the same stage and the same regions on every run, so a failure can be
    // repeated.
    std::mt19937 random(3);
    for (int v = 1; v <= garment::kMaterialSlotCount; ++v) {
        // The remainders take the slots through different kinds, formats and orientations
        // together. Slot 7 asks for texture 1 of kind 5, which the fixture lacks, so the fallback
        // to colour 1 is composed as well.
        material::MaterialRecord r = textured(4 + v % 6, v == 7 ? 1 : 0, v % 7, (v * 3) % 8);
        r.opacity1 = 55;
        r.opacity2 = 100;
        w->materials[std::size_t(v)] = r;
    }
    raster::Surface& stage = w->pictures.materialStage;
    for (int y = 0; y < garment::kPictureHeight; ++y)
        for (int x = 0; x < garment::kPictureWidth; ++x)
            garment::setPictureAt(stage, x, y, raster::Colour(random() & 0xffffff));
    for (int face = 0; face < 2; ++face) {
        std::int16_t* plane = garment::regionPlane(w->planes, face);
        for (int i = 0; i < garment::kFacePixels; ++i)
            plane[i] = std::int16_t(int(random() % 14) - 2); // drawn, unfilled, slots, beyond the slots
    }
    // Negative values are drawn lines and hide the stage completely; the others go through the
    // material lookup with the stage pixel as base.
    auto expected = [&](int v, int x, int y, raster::Colour base) {
        if (v < 0)
            return garment::kLineColour;
        return garment::materialColourAt(w->textures, w->materials, v, x, y, base) & 0xffffff;
    };
    // Both faces, then each alone over a picture of one colour that the other face
    // must leave as it was.
    constexpr raster::Colour kUntouched = 0x123456;
    // Bit 0 of the mask stands for face 0 and bit 1 for face 1, so 3 composes both.
    for (int mask : {3, 1, 2}) {
        SCOPED_TRACE(mask);
        raster::Surface& out = w->pictures.composed;
        for (int y = 0; y < garment::kPictureHeight; ++y)
            for (int x = 0; x < garment::kPictureWidth; ++x)
                garment::setPictureAt(out, x, y, kUntouched);
        garment::composeFaces(*w, stage, out, mask);
        int wrong = 0;
        for (int face = 0; face < 2; ++face) {
            const bool composed = ((mask >> face) & 1) != 0;
            for (int x = 0; x < garment::kFaceSize; ++x)
                for (int y = 0; y < garment::kFaceSize; ++y) {
                    int col = garment::faceColumn(face, x);
                    // The material is looked up at the position within the face, but the stage is
                    // read at the picture column. Mixing up the two would shift the texture on
                    // whichever face does not start at column 0.
                    raster::Colour want = !composed ? kUntouched
                        : expected(garment::regionAt(w->planes, face, x, y), x, y, garment::pictureAt(stage, col, y) & 0xffffff);
                    wrong += (garment::pictureAt(out, col, y) & 0xffffff) != want ? 1 : 0;
                }
            for (int hx = 0; hx < garment::kHalfSize; ++hx)
                for (int hy = 0; hy < garment::kHalfSize; ++hy) {
                    // A half-size pixel stands for a block of four. The value moves on through the
                    // block while it is 0 to kMaterialSlotCount and stops at the first one
                    // outside, so thin lines survive: 3, 0, -1, 5 gives -1. If none stops it, the
                    // last pixel of the block decides.
                    int v = garment::regionAt(w->planes, face, 2 * hx, 2 * hy);
                    for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}})
                        if (v >= 0 && v <= garment::kMaterialSlotCount)
                            v = garment::regionAt(w->planes, face, 2 * hx + dx, 2 * hy + dy);
                    // The two half-size views share their columns and lie one above the other,
                    // face 1 starting kHalfSize rows down.
                    int col = garment::kHalfViewX + hx, row = face * garment::kHalfSize + hy;
                    // The material is sampled at the half-size position itself, not at the doubled
                    // one, so the texture keeps its scale in the small view.
                    raster::Colour want =
                        !composed ? kUntouched : expected(v, hx, hy, garment::pictureAt(stage, col, row) & 0xffffff);
                    wrong += (garment::pictureAt(out, col, row) & 0xffffff) != want ? 1 : 0;
                }
        }
        // Differences are counted instead of checked one by one, so a broken composition reports
        // one failure per mask and not one per pixel.
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
