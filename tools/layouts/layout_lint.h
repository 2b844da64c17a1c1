// The layout linter: checks a compiled layout file, read by the game's reader, for what
// the loader cannot: grid bounds, usable value controls, reachable and placeable
// submenus, strings and background pictures that exist.
#pragma once

#include "base/string_table.h"
#include "layouts/layout_source.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layouts {

// What the linter compares a layout against.
struct LintContext {
    const base::StringTable* strings = nullptr; // captions, hints and prompts must exist
    std::filesystem::path dataFolder;           // background pictures must exist there; empty: not checked
};

// Checks the bytes of a layout file; every finding is "file:line: text". A file the
// reader finds problems in gives those problems only. Findings name fileName and the
// file's lines, or, given the compiled source the file came from, the source's name,
// lines and button names.
std::vector<std::string> lintLayoutFile(std::string_view bytes, const std::string& fileName,
                                        const LintContext& context, const CompiledLayout* source = nullptr);

} // namespace layouts
