// Button kinds: field 1 of a layout's button line, the style a button is drawn and used
// in. Faces come from the parts picture or from the button-face surface, where screens
// stretch their own pictures.
#pragma once

namespace ui {

enum ButtonKind : int {
    kButtonParts = 1,            // a face picture from the parts picture
    kButtonParts2 = 2,           // drawn as kButtonParts
    kButtonPartsCaption = 3,     // a parts face with the caption centred over it
    kButtonPartsIcon = 4,        // a square parts face at the left, the caption in the rest
    kButtonFace = 5,             // a face from the button-face surface; disabled, from the parts picture
    kButtonFaceCaption = 6,      // as kButtonFace, with the caption centred over it
    kButtonFaceIcon = 7,         // as kButtonFace, a square face at the left and the caption beside it
    kButtonFaceOnly = 8,         // both faces from the button-face surface
    kButtonFaceOnlyCaption = 9,  // as kButtonFaceOnly, with the caption centred over it
    kButtonFaceOnlyIcon = 10,    // as kButtonFaceOnly, a square face at the left and the caption beside it
    kButtonValueControl = 11,    // a track with thumbs; the value kind says which
    kButtonTextField = 12,       // a text entry strip with its text
};

// Kinds whose face is a square at the left of the button.
constexpr bool hasSquareFace(int kind)
{
    return kind == kButtonPartsIcon || kind == kButtonFaceIcon || kind == kButtonFaceOnlyIcon;
}

// Kinds with the caption centred over the whole face.
constexpr bool hasCentredCaption(int kind)
{
    return kind == kButtonPartsCaption || kind == kButtonFaceCaption || kind == kButtonFaceOnlyCaption;
}

// Kinds whose face in the given state is taken from the parts picture.
constexpr bool faceFromParts(int kind, bool disabled)
{
    return kind < kButtonFace || (disabled && kind <= kButtonFaceIcon);
}

// Kinds whose enabled face is a picture on the button-face surface.
constexpr bool faceOnFaceSurface(int kind) { return kind >= kButtonFace && kind <= kButtonFaceOnlyIcon; }

} // namespace ui
