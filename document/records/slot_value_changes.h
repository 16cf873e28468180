// The slot parameters the audio side set away from the last parameter block
// (host automation, learned controllers), as a plain copy a save can write.
#pragma once

#include <array>
#include <cstdint>

#include "document/records/limits.h"
#include "document/records/slot_param_index.h"

namespace zelk {

// Bit p of mask[s] set when values[s][p] is held.
struct SlotValueChanges {
    std::array<std::uint32_t, kSlotCount> mask{};
    std::array<std::array<std::int32_t, kSlotParamCount>, kSlotCount> values{};
    bool Any() const noexcept {
        for (std::uint32_t m : mask)
            if (m != 0) return true;
        return false;
    }
};

}  // namespace zelk
