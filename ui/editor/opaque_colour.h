// A colour the document keeps as 0xRRGGBB, as the window draws it: opaque.
#pragma once

#include <cstdint>

#include "sdk/vstgui/ccolor.h"

namespace zelk::vst3 {

inline VSTGUI::CColor OpaqueColour(std::int32_t rgb) {
    return VSTGUI::CColor(static_cast<std::uint8_t>((rgb >> 16) & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                          static_cast<std::uint8_t>(rgb & 0xFF), 0xFF);
}

}  // namespace zelk::vst3
