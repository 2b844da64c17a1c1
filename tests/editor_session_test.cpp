// The generated templates and base pictures, and the three users of the working copy:
// the editor start (with the faint lower garment), the preview of stored garments and
// the try-on preparation (outline trimming, seam lines, seam flags).
#include "program/program.h"
#include "editor/drawing_tools.h"
#include "editor/garment_messages.h"
#include "garment/garment_session.h"
#include "garment/path.h"
#include "garment/render.h"
#include "garment/template_shape.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using garment::Element;
using garment::Workspace;
using raster::Point;

// The folder name comes from the build as a macro. The template, picture, editor and preview tests
// read the generated files there, while the try-on tests write a template of their own into a
// temporary folder.
const std::filesystem::path kData = QX_DATA_DIR;

// Counts the separate stretches of inside pixels (value 0) in one row. A stretch is counted at its
// leftmost pixel, so the values 99 0 0 99 0 99 give 2. At x = 0 the left neighbour is not read,
// since it would lie outside the row.
int insideRuns(const std::int16_t* plane, int y)
{
    int runs = 0;
    for (int x = 0; x < 688; ++x)
        if (plane[garment::planeIndex(x, y)] == 0 && (x == 0 || plane[garment::planeIndex(x - 1, y)] != 0))
            ++runs;
    return runs;
}

// The parameter is the number of the template shape, so a failure names the shape it belongs to.
class GeneratedTemplates : public testing::TestWithParam<int> {};

TEST_P(GeneratedTemplates, AreClosedSymmetricAndCleanRowByRow)
{
    int shape = GetParam();
    garment::TemplateShape t;
    ASSERT_EQ(garment::loadTemplate(kData, shape, t), garment::TemplateError::None);
    std::vector<std::int16_t> plane(garment::kFacePixels);
    ASSERT_EQ(garment::buildTemplatePlane(t, plane.data()), garment::TemplateError::None);
    for (int y = 0; y < 688; ++y) {
        // The mirror axis is column 344, which maps onto itself. Column 0 would map to 688, one
        // past the last column, so it is left out of the comparison.
        for (int x = 0; x < 688; ++x) {
            std::int16_t v = plane[garment::planeIndex(x, y)];
            if (x >= 1) {
                ASSERT_EQ(v, plane[garment::planeIndex(688 - x, y)]) << "mirror of " << x << "," << y;
            }
            // Inside and outline pixels must leave a margin of 8 pixels, one grid step, on each
            // side. Asserting instead of expecting ends the test at the first bad pixel rather
            // than reporting thousands.
            if (v == 0 || v == 99) {
                ASSERT_TRUE(x >= 8 && x <= 680 && y >= 8 && y <= 680) << x << "," << y;
            }
        }
    }
    // Torso and both sleeves are separate runs below the armpits (grid rows 16 to 36
    // of the body proportions), and for the bodysuit the legs below the crotch.
    for (int y = 128; y <= 288 && shape <= 6; ++y)
        EXPECT_EQ(insideRuns(plane.data(), y), 3) << "shape " << shape << " row " << y;
    // The shape number stands in the loop condition, so for other shapes the loop does not run at
    // all. The same form is used for the checks above and below.
    for (int y = 320; y < 664 && shape == 1; ++y)
        EXPECT_EQ(insideRuns(plane.data(), y), 2) << "row " << y;
    // At most one run is allowed rather than exactly one, because rows 681 to 687 lie in the
    // margin and hold no inside pixel.
    for (int y = 56; y < 688 && shape == 7; ++y) // below the neckline the cape is one piece
        EXPECT_LE(insideRuns(plane.data(), y), 1) << "row " << y;
    // Side seams on both halves, and a reference segment lying on the left outline.
    bool left = false, right = false;
    // The seam flag of a point belongs to the segment that arrives at it from the point before, so
    // the walk starts at index 1.
    for (std::size_t i = 1; i < t.outline.size(); ++i)
        if (t.outline[i].seam) {
            // This is the sum of both ends, twice the real middle, which avoids a halving. The
            // axis at pixel 344 is grid column 43, hence the comparison with 86; a segment centred
            // exactly there counts for neither side.
            int midX = t.outline[i].x + t.outline[i - 1].x;
            left |= midX < 86;
            right |= midX > 86;
        }
    EXPECT_TRUE(left && right);
    // Template coordinates are grid steps of 8 pixels, so the reference ends are scaled before the
    // line is traced into pixels.
    std::vector<Point> ref;
    garment::appendLine({t.reference[0] * 8, t.reference[1] * 8}, {t.reference[2] * 8, t.reference[3] * 8},
                       ref);
    // Without this check an empty trace would let the loop below pass with nothing compared.
    ASSERT_GT(ref.size(), 8u);
    for (const Point& p : ref) {
        EXPECT_EQ(plane[garment::planeIndex(p.x, p.y)], 99) << p.x << "," << p.y;
        EXPECT_LE(p.x, 344);
    }
}

// The upper end of Range is exclusive, so this runs shapes 1 to 7.
INSTANTIATE_TEST_SUITE_P(Shapes, GeneratedTemplates, testing::Range(1, 8));

TEST(BasePictures, ShowTheOutlineOnPaperAtFullAndHalfSize)
{
    auto w = std::make_unique<Workspace>();
    // The pictures are allocated once, before the first load, and the same ones are filled again
    // for each of the seven shapes.
    ASSERT_TRUE(garment::allocatePictures(w->pictures));
    for (int shape = 1; shape <= 7; ++shape) {
        ASSERT_EQ(garment::loadBasePictures(garment::basePictureFile(kData, shape), w->pictures),
                  raster::BmpError::None);
        ASSERT_EQ(garment::loadTemplatePlane(*w, kData, shape), garment::TemplateError::None);
        // A plain sum of the three channels, from 0 to 765, which is why the limits below are
        // written as three times a channel value.
        auto luminance = [](raster::Colour c) { return raster::red(c) + raster::green(c) + raster::blue(c); };
        for (int stage = 0; stage < 2; ++stage) {
            const raster::Surface& s = garment::stagePicture(w->pictures, stage);
            int paper = luminance(garment::pictureAt(s, 350, 229)); // beside the centre line
            EXPECT_GT(paper, 3 * 235) << "the inside is light paper";
            int outline = 0, samples = 0;
            // Every seventh row is enough for a mean. The outline positions come from the template
            // plane, so picture and plane must agree on where the outline runs.
            for (int x = 0; x < 688; ++x)
                for (int y = 0; y < 688; y += 7)
                    if (garment::templateAt(w->planes, x, y) == 99) {
                        outline += luminance(garment::pictureAt(s, x, y));
                        ++samples;
                    }
            // This also protects the division in the next check.
            ASSERT_GT(samples, 0);
            EXPECT_LT(outline / samples, paper - 200) << "the outline is drawn dark over its pixels";
            // Half-size faces start at column 1376, two full face widths of 688. The point is the
            // paper sample (350, 229) halved to (175, 114), and the back lies 344 rows below the
            // front.
            EXPECT_GT(luminance(garment::pictureAt(s, 1376 + 175, 114)), 3 * 230) << "half-size front";
            EXPECT_GT(luminance(garment::pictureAt(s, 1376 + 175, 344 + 114)), 3 * 230) << "half-size back";
        }
    }
}

std::unique_ptr<garment::GarmentStore> emptyStore() { return std::make_unique<garment::GarmentStore>(); }

// In these tests lists 2 and 3 take the fills of the front and the back, and lists 0 and 1 their
// lines. The slot is the index of the fill's entry in the material table.
void addFill(garment::GarmentDrawing& d, int list, int slot, int x, int y)
{
    garment::pushElement(d.lists[std::size_t(list)], garment::makeFillElement(slot, x, y));
}

TEST(EditorStart, AnEmptyGarmentOpensAtTheDrawingStage)
{
    auto w = std::make_unique<Workspace>();
    auto store = emptyStore();
    ASSERT_EQ(garment::startEditing(*w, *store, kData, 1), garment::SessionResult::Done);
    EXPECT_EQ(w->state.stage, 0);
    EXPECT_EQ(w->state.tool, 1);
    for (const garment::ElementList& l : w->drawing.lists)
        EXPECT_EQ(garment::elementCount(l), 0);
    // With nothing drawn, the composed picture must equal the base picture of the drawing stage
    // byte for byte.
    EXPECT_TRUE(w->pictures.composed.bytes == w->pictures.drawingStage.bytes);
    garment::endEditing(*w);
    EXPECT_FALSE(garment::picturesReady(w->pictures));
}

TEST(EditorStart, AStoredGarmentOpensAtTheMaterialsStageOverItsLowerGarment)
{
    auto w = std::make_unique<Workspace>();
    auto store = emptyStore();
    auto d = std::make_unique<garment::GarmentDrawing>();
    addFill(*d, 2, 1, 344, 229);
    material::MaterialTable m;
    m[1].kind = 0;
    m[1].colour1 = raster::rgb(0, 0, 0);
    m[1].opacity1 = 100;
    garment::storeGarment(*store, 1, *d, m);
    // The line is added only after garment 1 has been stored, so it is there to tell garment 2
    // from the garment below it.
    garment::pushElement(d->lists[0],
                        garment::makeDrawingElement(1, 0, {300, 100}, {380, 100}, {300, 100}, {380, 100}));
    garment::storeGarment(*store, 2, *d, m);
    ASSERT_EQ(garment::startEditing(*w, *store, kData, 2), garment::SessionResult::Done);
    EXPECT_EQ(w->state.stage, 1);
    EXPECT_EQ(garment::elementCount(w->drawing.lists[0]), 1);
    // The point lies on the stored line, row 100 between columns 300 and 380. Reading -1 there
    // shows that opening the garment also redraws its lines into the region plane.
    EXPECT_EQ(garment::regionAt(w->planes, 0, 340, 100), -1);
    // The stored tights (garment 1) show faintly: black at 32 / 255 over the base picture.
    auto base = std::make_unique<Workspace>();
    ASSERT_TRUE(garment::allocatePictures(base->pictures));
    ASSERT_EQ(garment::loadBasePictures(garment::basePictureFile(kData, 1), base->pictures),
              raster::BmpError::None);
    // Garment 2 has the same black fill at this point, so the stage picture is read and not the
    // composed one. The expected value leaves no room for garment 2's own fill.
    raster::Colour b = garment::pictureAt(base->pictures.materialStage, 344, 229);
    raster::Colour got = garment::pictureAt(w->pictures.materialStage, 344, 229);
    // Black adds nothing to the blend, so only the base share of 255 - 32 = 223 remains. A channel
    // of 240 becomes 240 * 223 / 255 = 209, cut to a whole number.
    EXPECT_EQ(raster::red(got), raster::red(b) * 223 / 255);
    EXPECT_EQ(raster::green(got), raster::green(b) * 223 / 255);
    EXPECT_EQ(raster::blue(got), raster::blue(b) * 223 / 255);
    raster::Colour d0 = garment::pictureAt(base->pictures.drawingStage, 344, 229);
    raster::Colour d1 = garment::pictureAt(w->pictures.drawingStage, 344, 229);
    // Blending the base colour with itself at 223 and 32 parts gives the same colour back, so this
    // asks for an unchanged pixel.
    EXPECT_EQ(raster::red(d1), (raster::red(d0) * 223 + raster::red(d0) * 32) / 255)
        << "the lower garment has no fills at the drawing stage";
}

TEST(GarmentPreview, StoredGarmentsOfTheMaskOnTheBodysuit)
{
    auto w = std::make_unique<Workspace>();
    auto store = emptyStore();
    auto d = std::make_unique<garment::GarmentDrawing>();
    addFill(*d, 2, 1, 344, 229);
    addFill(*d, 3, 2, 344, 229);
    material::MaterialTable m;
    m[1].colour1 = raster::rgb(220, 20, 60);
    m[1].opacity1 = 100;
    garment::storeGarment(*store, 4, *d, m);
    raster::Surface out;
    // Bit n - 1 of the mask selects garment n, so 0x008 asks for garment 4 and 0x001 for garment
    // 1.
    ASSERT_EQ(garment::previewStoredGarments(*w, *store, kData, 0x008, out), garment::SessionResult::Done);
    ASSERT_EQ(out.width, 344);
    // The preview is half size, so the fill point (344, 229) is found at (172, 114).
    EXPECT_EQ(garment::pictureAt(out, 172, 114), raster::rgb(220, 20, 60));
    EXPECT_FALSE(garment::picturesReady(w->pictures)) << "the pictures it took are given back";
    // Garment 1 is not stored, yet the call still succeeds. The surface is the one used before, so
    // the check below also fails if the earlier picture is left in it.
    ASSERT_EQ(garment::previewStoredGarments(*w, *store, kData, 0x001, out), garment::SessionResult::Done);
    EXPECT_NE(garment::pictureAt(out, 172, 114), raster::rgb(220, 20, 60)) << "garment 4 is not in the mask";
}

// The try-on reads a data folder holding the fixture square as template shape 1.
class TryOnPreparation : public testing::Test {
protected:
    void SetUp() override
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test reads it. Times 8, the square runs from 16 to 672, with seams on its right and
        // left sides and the reference segment from (16, 480) to (16, 672).
        std::ofstream(dir / "to01.dat") << "2,2,0 84,2,0 84,84,1 2,84,0 2,2,1\n2,60,2,84\n";
        drawing = std::make_unique<garment::GarmentDrawing>();
    }
    // The points a and b give the whole line, from and to the piece of it that is kept. List 0 is
    // the front and list 1 the back.
    void line(int list, Point a, Point b, Point from, Point to)
    {
        garment::pushElement(drawing->lists[std::size_t(list)],
                            garment::makeDrawingElement(1, 9, a, b, from, to));
    }
    // Members are initialised in the order they are declared, so the folder must stand before dir,
    // which takes its path.
    TempFolder folder{"tryon"};
    std::filesystem::path dir = folder.path;
    std::unique_ptr<garment::GarmentDrawing> drawing;
    std::unique_ptr<garment::GarmentStore> store = emptyStore();
    std::unique_ptr<Workspace> w = std::make_unique<Workspace>();
};

TEST_F(TryOnPreparation, TrimsPieceEndsToOneOutlinePixel)
{
    line(0, {16, 96}, {40, 200}, {16, 96}, {40, 200});       // leaves the left outline at (16, 101)
    line(0, {16, 300}, {16, 400}, {16, 300}, {16, 400});     // drawn along the outline: stays
    line(0, {8, 450}, {16, 460}, {16, 460}, {16, 460});      // only its outline pixel was inside: goes
    line(1, {600, 520}, {672, 520}, {600, 520}, {672, 520}); // ends on the back's right outline
    garment::storeGarment(*store, 1, *drawing, {});
    ASSERT_EQ(garment::prepareTryOn(*w, *store, dir, 1), garment::SessionResult::Done);
    const garment::ElementList& front = w->drawing.lists[0];
    // Four lines went in, three of them on the front, and one of those is dropped. There are no
    // fills, so no seam line is added to the count. Elements are numbered from 1.
    ASSERT_EQ(garment::elementCount(front), 2);
    EXPECT_TRUE(garment::samePoint(garment::pieceStartOf(garment::elementAt(front, 1)), {16, 101}));
    EXPECT_TRUE(garment::samePoint(garment::pieceEndOf(garment::elementAt(front, 1)), {40, 200}));
    EXPECT_TRUE(garment::samePoint(garment::pieceStartOf(garment::elementAt(front, 2)), {16, 300}));
    // This end already has a single pixel on the outline, so trimming must leave it where it is.
    EXPECT_TRUE(garment::samePoint(garment::pieceEndOf(garment::elementAt(w->drawing.lists[1], 1)), {672, 520}));
    EXPECT_FALSE(garment::picturesReady(w->pictures));
}

TEST_F(TryOnPreparation, SeamFlagsMarkEndsOnTheReferenceSegment)
{
    line(0, {16, 500}, {100, 500}, {16, 500}, {100, 500});   // starts on the reference segment
    line(0, {200, 300}, {16, 300}, {200, 300}, {16, 300});   // ends on the outline, above the segment
    line(1, {600, 520}, {672, 520}, {600, 520}, {672, 520}); // its end mirrors onto the segment
    garment::storeGarment(*store, 1, *drawing, {});
    ASSERT_EQ(garment::prepareTryOn(*w, *store, dir, 1), garment::SessionResult::Done);
    // The group word of a prepared line carries its seam flag. Row 500 lies within the reference
    // rows 480 to 672, while row 300 of the second line does not, so that one gets 0.
    EXPECT_EQ(garment::elementAt(w->drawing.lists[0], 1).w[garment::kWordGroup], garment::kSeamAtStart);
    EXPECT_EQ(garment::elementAt(w->drawing.lists[0], 2).w[garment::kWordGroup], 0);
    // Points of the back are mirrored before the comparison: 688 - 672 = 16 puts the end at (16,
    // 520), on the reference segment.
    EXPECT_EQ(garment::elementAt(w->drawing.lists[1], 1).w[garment::kWordGroup], garment::kSeamAtEnd);
}

TEST_F(TryOnPreparation, SeamLinesWhereTheFacesMaterialsDiffer)
{
    addFill(*drawing, 2, 1, 344, 344);
    addFill(*drawing, 3, 2, 344, 344);
    garment::storeGarment(*store, 1, *drawing, {});
    ASSERT_EQ(garment::prepareTryOn(*w, *store, dir, 1), garment::SessionResult::Done);
    const garment::ElementList& front = w->drawing.lists[0];
    ASSERT_EQ(garment::elementCount(front), 2) << "one line along each side seam";
    // The seam line follows the outline's own direction, downwards on the right. Mirrored, its end
    // becomes (16, 672), on the reference segment, and its start (16, 16), above it, so only the
    // end is flagged.
    const Element& right = garment::elementAt(front, 1);
    EXPECT_TRUE(garment::samePoint(garment::startOf(right), {672, 16}) &&
                garment::samePoint(garment::endOf(right), {672, 672}));
    EXPECT_EQ(right.w[garment::kWordGroup], garment::kSeamAtEnd);
    // The left side runs upwards from (16, 672), so here it is the start that touches the
    // reference segment.
    const Element& left = garment::elementAt(front, 2);
    EXPECT_TRUE(garment::samePoint(garment::startOf(left), {16, 672}) &&
                garment::samePoint(garment::endOf(left), {16, 16}));
    EXPECT_EQ(left.w[garment::kWordGroup], garment::kSeamAtStart);
    // The same materials on both faces need no seam line.
    auto same = std::make_unique<garment::GarmentDrawing>();
    addFill(*same, 2, 1, 344, 344);
    addFill(*same, 3, 1, 344, 344);
    garment::storeGarment(*store, 2, *same, {});
    ASSERT_EQ(garment::prepareTryOn(*w, *store, dir, 2), garment::SessionResult::Done);
    // The workspace still held the two seam lines of garment 1, so a count of 0 also shows that
    // preparing replaces the earlier drawing.
    EXPECT_EQ(garment::elementCount(w->drawing.lists[0]), 0);
}

TEST_F(TryOnPreparation, AFullListTurnsMissingSeamLinesIntoMessage403)
{
    // These lines lie well inside the square, so trimming removes none of them and the list has no
    // room left for a seam line.
    while (garment::elementCount(drawing->lists[0]) < garment::kListCapacity)
        line(0, {300, 300}, {310, 300}, {300, 300}, {310, 300});
    addFill(*drawing, 2, 1, 344, 200);
    addFill(*drawing, 3, 2, 344, 200);
    garment::storeGarment(*store, 1, *drawing, {});
    auto p = std::make_unique<Program>();
    // The editor's version wraps the garment call of the same name and turns its result into a
    // message request on the program's shell.
    EXPECT_EQ(editor::prepareTryOn(*p, *w, *store, dir, 1), garment::SessionResult::SeamLinesCut);
    EXPECT_EQ(p->shell.messageRequest, 3);
    // Garment 5 was never stored, which is reported as a result of its own.
    EXPECT_EQ(garment::prepareTryOn(*w, *store, dir, 5), garment::SessionResult::NotStored);
}

} // namespace
