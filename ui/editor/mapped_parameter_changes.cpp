/*
 * Turns a packed engine word into a stored preset change: range check, unpacking, parameter check,
 * then the write. The change is handed back only when the write was accepted, with the value as
 * stored.
 */
#include "ui/editor/mapped_parameter_changes.h"

#include "document/records/slot_access.h"
#include "document/records/slot_params.h"
#include "engine/parameter_change.h"

namespace zelk::vst3 {
namespace {

constexpr std::uint32_t kLargestSlotWord = 0xBFFFFu;  // slot 5, every parameter and value

}  // namespace

std::optional<SlotParamChange> ApplyParameterChangeWord(PresetRecord& preset, std::uint32_t word) {
    // Checked before unpacking because the slot becomes an array index below.
    if (word > kLargestSlotWord) return std::nullopt;
    const ParameterChange change = UnpackParameterChange(word);
    if (!IsValidSlotParam(change.param) || IsSceneSlotParam(change.param)) return std::nullopt;
    std::int32_t value = change.value;
    // Folded before the write, so 87 is stored and reported as 1.
    if (IsListSlotParam(change.param)) value = value != 0 ? 1 : 0;
    if (!SetSlotSetting(preset.slots[static_cast<std::size_t>(change.slot)], change.param, value)) return std::nullopt;
    return SlotParamChange{change.slot, change.param, value};
}

std::string SlotParamChangeText(const SlotParamChange& change) {
    if (IsListSlotParam(change.param)) return change.value != 0 ? "ON" : "OFF";
    return std::to_string(change.value);
}

}  // namespace zelk::vst3
