// Writing a user file so that it is either wholly replaced or left as it was:
// the bytes go to a temporary file in the same folder, which is then renamed.
#pragma once

#include <filesystem>
#include <string_view>

namespace base {

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace base
