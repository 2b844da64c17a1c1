// The message requests the file readers and writers answer with (shown as
// string 400 + code), and the result every reader and writer returns.
#pragma once

namespace files {

enum FileMessage : int {
    kMsgNone = 0,
    kMsgMissing = 52,       // a reader was given a path that does not exist
    kMsgNotBitmap = 63,     // the picture check met a file that is not a 40-byte-header bitmap
    kMsgInvalid = 64,       // wrong magic, wrong length, a count or value outside the format
    kMsgRowWrite = 65,      // an animation row of an unknown kind while writing
    kMsgNothingToRead = 66, // none of the wanted garments, or an empty accessory file
    kMsgTooManyRows = 67,   // more than 500 rows in an animation edit file
    kMsgRowsBroken = 68,    // an animation edit line that is not one of the row forms
    kMsgGone = 71,          // the header or preview of a file that no longer exists
    kMsgWriteFailed = 97,   // the file could not be written; the old one is kept
    kMsgDiskFull = 98,      // the disk is full; the old file is kept
    kMsgWriteDenied = 99,   // the folder may not be written (permissions, read-only disk)
};

// What a read or write did. A reader that fails has changed nothing it was
// given; a writer that fails has left the old file as it was. message is 0 when
// a writer had nothing to write (no garment, no accessory, no row): no file,
// and nothing to show.
struct FileResult {
    bool ok = false;
    int message = kMsgNone;
    explicit operator bool() const { return ok; }
};

inline FileResult succeeded() { return {true, kMsgNone}; }
inline FileResult failed(int message) { return {false, message}; }

} // namespace files
