// Whole-file reads and the one way every file is written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelk {

// Replaces the target with exactly these bytes through "<name>.tmp" and one
// rename; missing parent folders are created. On any failure the old target
// is left as it was and false is returned.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The whole content, byte for byte; false and the text unchanged when the
// file cannot be read.
bool ReadFileToString(const std::filesystem::path& path, std::string& out);

}  // namespace zelk
