// Little-endian 16- and 32-bit words, as WAV files and the saved state
// store them.
#pragma once

#include <cstdint>
#include <vector>

namespace zelk {

// The caller must supply two readable bytes. Bytes 0x34, 0x12 give 0x34 | 0x1200 = 0x1234.
inline std::uint16_t GetLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::uint32_t GetLe32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Bits above the sixteenth are dropped: 0x12345 appends 0x45, then 0x23.
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace zelk
