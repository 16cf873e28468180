// The host-visible values a chunk restores: what the controller shows after
// the processor took the same chunk.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "document/records/slot_params.h"

namespace zelk {

struct RestoredParameters {
    std::array<std::array<std::int32_t, kSlotParamCount>, 6> slotValues{};
    std::int32_t scene = 0;  // 0..7
};

// Nothing for a chunk the processor refuses. Samples are not decoded.
std::optional<RestoredParameters> ReadRestoredParameters(const std::uint8_t* bytes, std::int64_t length);

}  // namespace zelk
