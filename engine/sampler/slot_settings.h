// The sampler's settings records, read and written through the slot field
// table, and the sequencer's modulation added to them.
#pragma once

#include <array>
#include <cstdint>

#include "document/records/slot_access.h"
#include "document/records/slot_settings.h"
#include "engine/sampler/sampler_limits.h"

namespace zelk {

// Offsets of the sequencer's controller lanes, target t (1..11) at t - 1.
using ModulationOffsets = std::array<std::int32_t, kModulationTargetCount>;

// A slot's settings with its modulation offsets added and clamped.
SlotSettings ModulatedSettings(const SlotSettings& s, const ModulationOffsets& offsets) noexcept;

}  // namespace zelk
