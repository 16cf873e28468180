// A sequencer colour as the menus and the settings dialog write it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zelk::vst3 {

inline constexpr std::int32_t kLargestColor = 0xFFFFFF;

inline std::int32_t ClampColor(std::int32_t colour) { return std::clamp(colour, 0, kLargestColor); }

// Six lower-case hexadecimal digits of the colour clamped to 0..0xFFFFFF.
inline std::string FormatColorHex(std::int32_t colour) {
    char text[8] = {};
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(ClampColor(colour)));
    return text;
}

}  // namespace zelk::vst3
