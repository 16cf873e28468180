// A host's normalised value kept inside 0..1.
#pragma once

namespace zelk {

// NaN reads as 0.
constexpr double Clamp01(double v) noexcept { return v > 1.0 ? 1.0 : (v >= 0.0 ? v : 0.0); }

}  // namespace zelk
