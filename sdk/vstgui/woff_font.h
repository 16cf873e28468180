// WOFF 1.0 fonts: pango's text shaping reads only plain TrueType/OpenType
// files, so a bundled WOFF font is unpacked into one kept in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VSTGUI {

// The plain font file inside WOFF data; empty when the data is not valid WOFF.
std::vector<uint8_t> DecodeWoff(const std::vector<uint8_t>& woff);

// Unpacks the WOFF file at path into an anonymous in-memory file that stays
// open for the process and returns that file's path ("/proc/self/fd/N"),
// or an empty string on failure.
std::string UnpackWoffFile(const std::string& path);

}  // namespace VSTGUI
