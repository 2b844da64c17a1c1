// Animation edit files (.ane: the rows as CR LF lines of items) and animation
// play files (.anp: the first-line value and one "image,tempo;codes" line per
// ordinary row), each after the header and the preview.
#pragma once

#include "anim/animation_rows.h"
#include "files/file_messages.h"
#include "raster/surface.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// A row as its line ("P0,T5,Wa1,", ".", "[12", "/", "]"), without the line end.
// False for a row that is not valid (anim::validRow).
bool formatRowLine(const anim::Row& row, std::string& line);
// One line (no line end) into a row; false when it is none of the row forms or
// a value or name is out of range.
bool parseRowLine(std::string_view line, anim::Row& row);

// Edit files hold at most 500 rows; a bigger file is refused before it is read.
constexpr std::size_t kMaxEditFileBytes = 21176 + anim::kMaxRows * 1024;
constexpr std::size_t kMaxPlayFileBytes = 21176 + (anim::kMaxRows + 1) * 1024;

// Empty with message 0 when there are no rows; message 65 for a row that cannot
// be written.
FileResult encodeAnimationEdit(const anim::AnimationEdit& edit, const raster::Surface& preview84, std::string& bytes);
// Blank lines are skipped; the 501st row gives 67, a broken line 68. Nothing of
// the file is taken unless all of it reads.
FileResult decodeAnimationEdit(std::string_view bytes, anim::AnimationEdit& out);
FileResult writeAnimationEdit(const std::filesystem::path& path, const anim::AnimationEdit& edit,
                              const raster::Surface& preview84);
FileResult readAnimationEdit(const std::filesystem::path& path, anim::AnimationEdit& out);

// Only a complete build is written (else {false, 0}).
FileResult encodeAnimationPlay(const anim::BuildRecord& build, const raster::Surface& preview84, std::string& bytes);
// Every line checked (image 0..499, tempo 0..9, loop codes) and at most 500 of
// them.
FileResult decodeAnimationPlay(std::string_view bytes, anim::AnimationPlay& out);
FileResult writeAnimationPlay(const std::filesystem::path& path, const anim::BuildRecord& build,
                              const raster::Surface& preview84);
FileResult readAnimationPlay(const std::filesystem::path& path, anim::AnimationPlay& out);

} // namespace files
