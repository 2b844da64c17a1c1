// The virtual-key codes that key handlers, layout files (a button's shortcut key) and
// scripts speak in. The numbers are a data format: the SDL key table and the script's
// key names map onto these, and nothing else writes a key code as a bare number.
#pragma once

namespace platform::keys {

enum VirtualKey : int {
    kVkBack = 8,    // Backspace
    kVkTab = 9,
    kVkReturn = 13, // Enter, on the main block and the keypad
    kVkShift = 16,  // either Shift
    kVkControl = 17, // either Ctrl
    kVkAlt = 18,    // either Alt
    kVkPause = 19,
    kVkCapsLock = 20,
    kVkEscape = 27,
    kVkSpace = 32,
    kVkPageUp = 33,
    kVkPageDown = 34,
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37, // the arrows run left, up, right, down
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkInsert = 45,
    kVkDelete = 46,
    // The digit row: the codes of the characters '0' to '9'.
    kVk0 = 48, kVk1, kVk2, kVk3, kVk4, kVk5, kVk6, kVk7, kVk8, kVk9,
    // Letters: the codes of the capitals 'A' to 'Z', whatever the keyboard layout.
    kVkA = 65, kVkB, kVkC, kVkD, kVkE, kVkF, kVkG, kVkH, kVkI, kVkJ, kVkK, kVkL, kVkM,
    kVkN, kVkO, kVkP, kVkQ, kVkR, kVkS, kVkT, kVkU, kVkV, kVkW, kVkX, kVkY, kVkZ,
    kVkLeftSystem = 91,  // the system keys beside the space bar
    kVkRightSystem = 92,
    kVkApplication = 93, // the context-menu key
    // The keypad digits, then its operators.
    kVkNumpad0 = 96, kVkNumpad1, kVkNumpad2, kVkNumpad3, kVkNumpad4,
    kVkNumpad5, kVkNumpad6, kVkNumpad7, kVkNumpad8, kVkNumpad9,
    kVkMultiply = 106,
    kVkAdd = 107,
    kVkSubtract = 109,
    kVkDecimal = 110,
    kVkDivide = 111,
    kVkF1 = 112, kVkF2, kVkF3, kVkF4, kVkF5, kVkF6, kVkF7, kVkF8, kVkF9, kVkF10, kVkF11, kVkF12,
    kVkNumLock = 144,
    kVkScrollLock = 145,
    // Punctuation keys, by their place on a US keyboard.
    kVkSemicolon = 186,
    kVkEquals = 187,
    kVkComma = 188,        // also "<" in layout files
    kVkMinus = 189,
    kVkPeriod = 190,       // also ">" in layout files
    kVkSlash = 191,
    kVkGrave = 192,
    kVkLeftBracket = 219,
    kVkBackslash = 220,    // also the ISO key left of Enter and the JIS yen key
    kVkRightBracket = 221,
    kVkApostrophe = 222,
    kVkExtraBackslash = 226, // the ISO key right of left Shift, the JIS ro key
};

// Function key n (1 to 12) and keypad digit d (0 to 9).
constexpr int functionKey(int n) { return kVkF1 + n - 1; }
constexpr int numpadDigit(int d) { return kVkNumpad0 + d; }

} // namespace platform::keys
