// The slot parameters the audio side set away from the last parameter block
// (host automation, learned controllers), kept so that a save can write the
// values the sampler plays instead of the document's.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "document/records/slot_params.h"
#include "document/records/slot_value_changes.h"

namespace zelk {

// Written by the audio thread, read and cleared by the main thread: a value
// is stored before its bit is raised, so a raised bit always has its value.
class HostSlotValues {
public:
    void Record(int slot, int slotParam, std::int32_t value) noexcept {
        values_[slot][slotParam].store(value, std::memory_order_relaxed);
        mask_[slot].fetch_or(1u << slotParam, std::memory_order_release);
    }
    void Clear() noexcept {
        for (auto& m : mask_) m.store(0, std::memory_order_release);
    }
    SlotValueChanges Read() const noexcept {
        SlotValueChanges out;
        for (int s = 0; s < kSlotCount; ++s) {
            out.mask[s] = mask_[s].load(std::memory_order_acquire);
            for (int p = 0; p < kSlotParamCount; ++p)
                if (out.mask[s] & (1u << p)) out.values[s][p] = values_[s][p].load(std::memory_order_relaxed);
        }
        return out;
    }

private:
    std::array<std::atomic<std::uint32_t>, kSlotCount> mask_{};
    std::array<std::array<std::atomic<std::int32_t>, kSlotParamCount>, kSlotCount> values_{};
};

}  // namespace zelk
