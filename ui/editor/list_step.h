// Up and Down through a browser's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zelk::vst3 {

// From the current candidate by one step without wrapping, else to the
// last (up) or the first (down); nothing past either end or without candidates.
inline std::optional<std::size_t> StepTarget(std::size_t candidates, std::optional<std::size_t> current,
                                             int direction) {
    if (candidates == 0) return std::nullopt;
    if (!current) return direction < 0 ? candidates - 1 : 0;
    const auto target = static_cast<std::int64_t>(*current) + (direction < 0 ? -1 : 1);
    if (target < 0 || target >= static_cast<std::int64_t>(candidates)) return std::nullopt;
    return static_cast<std::size_t>(target);
}

}  // namespace zelk::vst3
