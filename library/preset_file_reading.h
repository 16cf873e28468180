// Reading a preset file that came from outside the program: only regular
// files of a bounded size, so that a pipe cannot block the editor and a
// giant file cannot exhaust memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "library/regular_file.h"

namespace zelk {

// Far above the largest preset the program writes (six 30-second samples,
// base64 encoded, and a sequencer document).
inline constexpr std::uintmax_t kMaxPresetFileBytes = 256u * 1024u * 1024u;

using PresetFileRead = FileReadStatus;

// Links to regular files are followed. The text changes only on kRead.
PresetFileRead ReadPresetFileBytes(const std::filesystem::path& path, std::string& out);

}  // namespace zelk
