#include "ui/editor/mapped_parameter_changes.h"

#include "document/records/slot_access.h"
#include "document/records/slot_params.h"
#include "engine/parameter_change.h"

namespace zelk::vst3 {
namespace {

constexpr std::uint32_t kLargestSlotWord = 0xBFFFFu;  // slot 5, every parameter and value

}  // namespace

std::optional<SlotParamChange> ApplyParameterChangeWord(PresetRecord& preset, std::uint32_t word) {
    if (word > kLargestSlotWord) return std::nullopt;
    const int param = static_cast<int>((word >> 12) & 0x1Fu);
    if (!IsValidSlotParam(param) || IsSceneSlotParam(param)) return std::nullopt;
    const int slot = static_cast<int>(word >> 17);
    std::int32_t value = static_cast<std::int32_t>(word & 0xFFFu) - kParameterChangeValueBias;
    if (IsListSlotParam(param)) value = value != 0 ? 1 : 0;
    if (!SetSlotSetting(preset.slots[static_cast<std::size_t>(slot)], param, value)) return std::nullopt;
    return SlotParamChange{slot, param, value};
}

std::string SlotParamValueText(int slotParam, std::int32_t value) {
    if (IsListSlotParam(slotParam)) return value != 0 ? "ON" : "OFF";
    return std::to_string(value);
}

std::string SlotParamChangeText(const SlotParamChange& change) {
    return SlotParamValueText(change.param, change.value);
}

}  // namespace zelk::vst3
