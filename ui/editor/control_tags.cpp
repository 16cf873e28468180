/*
 * Answers questions about a tag by scanning the constant table, then turns an entry's member
 * pointers into values or addresses inside a record. Callers look the entry up first and hand it
 * on to the default and field functions. The field pointers lead into the caller's own record, so
 * they are valid only as long as that record is.
 */
#include "ui/editor/control_tags.h"

namespace zelk::vst3 {

const ControlTagEntry* FindControlTag(std::int32_t tag) {
    for (const ControlTagEntry& entry : kControlTags) {
        if (entry.Holds(tag)) return &entry;
    }
    return nullptr;
}

const ControlTagEntry* FindValueControl(std::int32_t tag) {
    const ControlTagEntry* entry = FindControlTag(tag);
    return entry != nullptr && entry->IsValueControl() ? entry : nullptr;
}

std::optional<std::int32_t> ValueControlDefault(const ControlTagEntry& entry) {
    if (!entry.hasDefault || entry.slotField == nullptr) return std::nullopt;
    return SlotSettings{}.*entry.slotField;
}

std::int32_t* ValueControlField(PresetRecord& preset, int slot, const ControlTagEntry& entry) {
    switch (entry.target) {
        case ValueTarget::kSlotField:
            if (slot < 0 || slot >= kSlotCount || entry.slotField == nullptr) return nullptr;
            return &(preset.slots[static_cast<std::size_t>(slot)].*entry.slotField);
        case ValueTarget::kRecordingField:
            return entry.recordingField != nullptr ? &(preset.*entry.recordingField) : nullptr;
        case ValueTarget::kMasterLevel:
        case ValueTarget::kNone:
            break;
    }
    return nullptr;
}

// The cast lets both overloads share one lookup; nothing is written through it and the result is
// const again.
const std::int32_t* ValueControlField(const PresetRecord& preset, int slot, const ControlTagEntry& entry) {
    return ValueControlField(const_cast<PresetRecord&>(preset), slot, entry);
}

const ControlTagEntry* SlotKnobEntry(int k) {
    if (k < 0 || k >= kSlotKnobCount) return nullptr;
    return FindValueControl(ControlTag::kSlotKnob + k);
}

std::int32_t* SlotKnobField(SlotRecord& slot, int k) {
    const ControlTagEntry* entry = SlotKnobEntry(k);
    // slotField needs no test here, because the rows of tags 6000 to 6013 are all built with a
    // field.
    return entry != nullptr ? &(slot.*entry->slotField) : nullptr;
}

}  // namespace zelk::vst3
