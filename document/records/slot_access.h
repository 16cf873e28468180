// Reading and writing a slot's settings by slot parameter, their clamps, and
// a parameter block unpacked into sampler settings, all by the slot field table.
#pragma once

#include <cstdint>

#include "document/records/slot_settings.h"

namespace zelk {

// The int32 field behind a slot parameter; null for MUTE, SOLO, the scenes
// and indices outside the table.
std::int32_t* SlotParamField(SlotSettings& s, int slotParam) noexcept;
const std::int32_t* SlotParamField(const SlotSettings& s, int slotParam) noexcept;
// The current value of a slot parameter (a flag reads 0 or 1); 0 without a field.
std::int32_t SlotSettingValue(const SlotSettings& s, int slotParam) noexcept;
// Stores value unclamped; false for the scenes and unknown indices; true
// exactly when the field changed.
bool SetSlotSetting(SlotSettings& s, int slotParam, std::int32_t value) noexcept;

// value inside the slot parameter's range; 0 for the scenes and unknown indices.
std::int32_t ClampSlotParamValue(int slotParam, std::int32_t value) noexcept;
void ClampSlotSettings(SlotSettings& s) noexcept;

// Refuses (false, out untouched) a null block or a count other than 248.
bool UnpackParamBlock(const std::int32_t* block, int count, SamplerSettings& out) noexcept;

}  // namespace zelk
