// RGBA colour, one byte per channel; alpha 255 is opaque.
#pragma once

#include <cstdint>

namespace VSTGUI {

// A plain value type; a default-constructed colour is opaque white.
struct CColor {
    uint8_t red{255};
    uint8_t green{255};
    uint8_t blue{255};
    uint8_t alpha{255};

    constexpr CColor() = default;
    constexpr CColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : red(r), green(g), blue(b), alpha(a) {}

    // The norm functions map 0..255 to 0..1, so 255 gives 1.0 and 51 gives 0.2.
    double normRed() const { return red / 255.0; }
    double normGreen() const { return green / 255.0; }
    double normBlue() const { return blue / 255.0; }
    double normAlpha() const { return alpha / 255.0; }

    constexpr bool operator==(const CColor& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    constexpr bool operator!=(const CColor& o) const { return !(*this == o); }
};

// Without arguments this gives opaque black, unlike CColor(), which is white.
constexpr CColor MakeCColor(uint8_t r = 0, uint8_t g = 0, uint8_t b = 0, uint8_t a = 255) { return {r, g, b, a}; }

inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
// Has white channels under zero alpha, so it compares unequal to {0, 0, 0, 0}.
inline constexpr CColor kTransparentCColor{255, 255, 255, 0};
inline constexpr CColor kRedCColor{255, 0, 0, 255};

}  // namespace VSTGUI
