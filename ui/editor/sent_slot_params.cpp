/*
 * Compares a preset's published slot settings with the values last recorded and returns the
 * differences, updating the record on the way, so a second call with the same preset returns
 * nothing.
 */
#include "ui/editor/sent_slot_params.h"

#include "document/records/slot_access.h"

namespace zelk::vst3 {

std::vector<SlotParamChange> SentSlotParams::Update(const PresetRecord& preset) {
    std::vector<SlotParamChange> changes;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const SlotRecord& record = preset.slots[static_cast<std::size_t>(slot)];
        for (int p = 0; p < kSlotParamCount; ++p) {
            if (!IsPublishedSlotParam(p)) continue;
            const std::int32_t value = SlotSettingValue(record, p);
            std::int32_t& sent = sent_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(p)];
            if (value == sent) continue;
            // The record starts at zero, so a first call returns the published values that are not
            // zero.
            sent = value;
            changes.push_back({slot, p, value});
        }
    }
    return changes;
}

void SentSlotParams::Remember(int slot, int param, std::int32_t value) {
    // Out-of-range indices are ignored rather than written past the table.
    if (slot < 0 || slot >= kSlotCount || !IsValidSlotParam(param)) return;
    sent_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(param)] = value;
}

}  // namespace zelk::vst3
