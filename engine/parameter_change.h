// One slot-parameter change made on the audio side, packed into a 32-bit word
// for the ring the editor drains: bits 0-11 value + 2048, bits 12-16 the
// SlotParam, bits 17-19 the slot.
#pragma once

#include <cstdint>

namespace zelk {

inline constexpr std::uint32_t kNoParameterChange = 0xFFFFFFFFu;
inline constexpr int kParameterChangeValueBias = 2048;

struct ParameterChange {
    int slot = 0;
    int param = 0;
    int value = 0;
};

constexpr std::uint32_t PackParameterChange(int slot, int param, int value) {
    return (static_cast<std::uint32_t>(value + kParameterChangeValueBias) & 0xFFFu) |
           (static_cast<std::uint32_t>(slot * 32 + param) << 12);
}

constexpr ParameterChange UnpackParameterChange(std::uint32_t word) {
    return ParameterChange{static_cast<int>((word >> 17) & 0x7u), static_cast<int>((word >> 12) & 0x1Fu),
                           static_cast<int>(word & 0xFFFu) - kParameterChangeValueBias};
}

static_assert(PackParameterChange(5, 17, 1000) == 0x000B1BE8u);

}  // namespace zelk
