// Which of a slot's six voices plays which note, in allocation order.
#pragma once

#include <array>
#include <cstdint>

#include "engine/sampler/sampler_limits.h"

namespace zelk {

enum class VoiceSlotState : std::int32_t { kFree = 0, kHeld = 1, kReleased = 2 };

inline constexpr std::int32_t kAnyChannel = -1;
inline constexpr std::int32_t kPadChannel = -2;

struct VoiceTableEntry {
    VoiceSlotState state = VoiceSlotState::kFree;
    std::int32_t note = -1;
    std::int32_t channel = -1;  // 0..15, kAnyChannel, or kPadChannel
    std::uint64_t stamp = 0;
};

struct SlotVoiceTable {
    std::array<VoiceTableEntry, kVoicesPerSlot> entries{};

    void Free(int v) noexcept { entries[v] = VoiceTableEntry{}; }
    void Clear() noexcept {
        for (int v = 0; v < kVoicesPerSlot; ++v) Free(v);
    }

    // The first free voice; else the oldest released; else the oldest held
    // (ties: the lower index).
    int PickVoice() const noexcept {
        for (int v = 0; v < kVoicesPerSlot; ++v)
            if (entries[v].state == VoiceSlotState::kFree) return v;
        for (VoiceSlotState wanted : {VoiceSlotState::kReleased, VoiceSlotState::kHeld}) {
            int best = -1;
            for (int v = 0; v < kVoicesPerSlot; ++v)
                if (entries[v].state == wanted && (best < 0 || entries[v].stamp < entries[best].stamp)) best = v;
            if (best >= 0) return best;
        }
        return 0;
    }
};

}  // namespace zelk
