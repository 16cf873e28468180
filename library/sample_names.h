// Which files count as samples, and the name a sample is shown by.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelk {

inline constexpr size_t kMaxSampleDisplayNameBytes = 80;

// ".wav" or ".wave" in any letter case; a name that is only ".wav" has no
// extension.
bool IsWavFileName(const std::filesystem::path& path);

// The file name without folders and extension, trimmed, valid UTF-8 and cut
// to at most 80 bytes without splitting a character.
std::string SampleDisplayName(std::string_view pathOrName);

}  // namespace zelk
