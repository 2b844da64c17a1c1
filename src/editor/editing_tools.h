// The editing tools' work on the drawing lists: finding the drawn pixel and element
// under a click, trimming an element back to the lines that cross it, erase by click
// and by overlap, selecting, erasing and copying what lies inside a rectangle, and
// renumbering group numbers.
#pragma once

#include "garment/garment.h"

#include <vector>

struct Program;

namespace editor {

constexpr int kPickReach = 7;     // a click finds drawn pixels this near
constexpr int kShortestPiece = 4; // trimmed pieces shorter than this are dropped
constexpr int kClickSize = 7;     // a rectangle no larger than this either way is a click

// Both ends included.
struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};
Box boxOf(raster::Point a, raster::Point b);
inline bool contains(const Box& b, raster::Point p)
{
    return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1;
}
inline bool isClick(const Box& b) { return b.x1 - b.x0 <= kClickSize && b.y1 - b.y0 <= kClickSize; }

struct EditResult {
    bool changed = false; // elements were removed, replaced or added
    bool full = false;    // a trim or copy was refused because the list is full (message 404)
};

// The drawn pixel nearest p within 7 pixels on face (score min(|dx|, |dy|) + 10 max,
// rows from dy = -7 first on ties).
bool findDrawnPixel(const garment::Workspace& w, int face, raster::Point p, raster::Point& found);
// The last element of face's drawing list whose drag box holds the pixel and whose
// piece passes through it: 1..count, 0 when none.
int findElementAt(garment::Workspace& w, int face, raster::Point pixel);

// Removes element i of face's drawing list and its pixels.
void deleteDrawingElement(garment::Workspace& w, int face, int i);

// Trims element i of face's drawing list at the pixel: the stretch between the
// nearest lines crossing it on either side is removed (along a grouped chain and
// around closed figures), the crossing pixels stay on both sides, and the rest comes
// back as pieces of the same geometry; pieces under 4 pixels are dropped. With a
// limit, an element whose stretch leaves the box is left as it is.
EditResult trimElement(garment::Workspace& w, int face, int i, raster::Point pixel, const Box* limit);

// Erase tool on the current face: a click trims the element nearest the point; a drag
// erases every element inside the box.
EditResult eraseClick(garment::Workspace& w, raster::Point p);
EditResult eraseInside(garment::Workspace& w, const Box& box);
// Erase overlap: every drawn pixel of the box trims its element within the box.
EditResult eraseOverlap(garment::Workspace& w, const Box& box);

// Elements of face's drawing list that lie inside the box (piece ends, and for curved
// kinds seven points along the piece), in list order.
void selectElements(garment::Workspace& w, int face, const Box& box, std::vector<int>& out);

// Copies of elements of the current face, mirrored (x becomes 688 - x): onto the same
// face (mirror copy) or the other face (front/back copy). Each source group gets one
// new group number from counter; copies whose pixels are all drawn already are left out.
EditResult copyElements(garment::Workspace& w, const std::vector<int>& indices, bool otherFace, int& groupCounter);
// The element nearest the click, with its whole chain when grouped.
EditResult copyClick(garment::Workspace& w, raster::Point p, bool otherFace, int& groupCounter);
EditResult copyInside(garment::Workspace& w, const Box& box, bool otherFace, int& groupCounter);

// Gives the groups of both drawing lists the numbers 1, 2, 3 ... in order of first
// appearance (ungrouped elements stay 0, members of one group stay together) and
// sets counter to the last number given.
void renumberGroups(garment::GarmentDrawing& d, int& counter);

// The results above that post message 404 when a list was full.
void reportFull(Program& p, const EditResult& r);

} // namespace editor
