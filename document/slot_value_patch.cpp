/*
 * Writes changed slot values into a saved document while leaving the rest of its content in place.
 * The text is parsed into a JSON tree with its long texts lifted out, the preset part is located,
 * and that part is also read into a typed record. The record serves only for comparison; the edits
 * go into the tree, which is then dumped with the lifted texts. An empty document takes a shorter
 * path through a reset record.
 */
#include "document/slot_value_patch.h"

#include "document/preset_json.h"
#include "document/records/slot_access.h"
#include "document/records/slot_field_table.h"
#include "document/records/slot_params.h"
#include "document/sample_text_splice.h"
#include "document/slot_json.h"
#include "document/state_document.h"

namespace zelk {
namespace {

constexpr std::string_view kPresetKey = "zelk_sample";
constexpr std::string_view kSlotsKey = "slots";
constexpr std::string_view kStepsKey = "zelk_steps";

// Each published slot parameter edits the slot member of its field.
std::string SlotMemberKey(int slotParam) { return std::string(SlotParamFieldEntry(slotParam)->key); }

// Bit p of mask[s] marks values[s][p] as a change: a mask[2] of binary 101 sets parameters 0 and 2
// of slot 2, provided they are published.
void ApplyToRecord(PresetRecord& record, const SlotValueChanges& changes) {
    for (int s = 0; s < kSlotCount; ++s)
        for (int p = 0; p < kSlotParamCount; ++p)
            if ((changes.mask[s] & (1u << p)) && IsPublishedSlotParam(p))
                SetSlotSetting(record.slots[s], p, changes.values[s][p]);
}

// The slot's JSON object, created as the reader would default it.
nlohmann::json& SlotObject(nlohmann::json& preset, int slot, const PresetRecord& reset) {
    // Indexing creates a null member when the key is missing; the next line turns that, or a value
    // of another type, into an array.
    nlohmann::json& slots = preset[std::string(kSlotsKey)];
    if (!slots.is_array()) slots = nlohmann::json::array();
    // Fills the gap up to the wanted slot. With two entries and slot 4, reset slots 2, 3 and 4 are
    // appended, since the current size is also the index of the next entry.
    while (slots.size() <= static_cast<std::size_t>(slot))
        slots.push_back(SlotToJson(reset.slots[slots.size()], false));
    nlohmann::json& object = slots[static_cast<std::size_t>(slot)];
    if (!object.is_object()) object = SlotToJson(reset.slots[static_cast<std::size_t>(slot)], false);
    return object;
}

bool ApplyToPresetPart(nlohmann::json& preset, const PresetRecord& read, const SlotValueChanges& changes) {
    const PresetRecord reset = ResetPresetRecord();
    bool changed = false;
    for (int s = 0; s < kSlotCount; ++s) {
        for (int p = 0; p < kSlotParamCount; ++p) {
            if (!(changes.mask[s] & (1u << p)) || !IsPublishedSlotParam(p)) continue;
            const std::int32_t value = changes.values[s][p];
            // Compared with the record as read, not with the JSON member, so a value the reader
            // already arrives at causes no write and creates no slot object.
            if (SlotSettingValue(read.slots[s], p) == value) continue;
            nlohmann::json& object = SlotObject(preset, s, reset);
            if (IsListSlotParam(p)) {
                object[SlotMemberKey(p)] = value != 0;
            } else {
                object[SlotMemberKey(p)] = value;
            }
            changed = true;
        }
    }
    return changed;
}

}  // namespace

std::optional<std::string> PatchSlotValues(std::string_view document, const SlotValueChanges& changes,
                                           bool useSequencer) {
    if (!changes.Any()) return std::nullopt;
    if (document.empty()) {
        PresetRecord record = ResetPresetRecord();
        ApplyToRecord(record, changes);
        return StateDocumentTextOf(record, std::nullopt, useSequencer);
    }
    // The sequencer part is written back as it came, unparsed.
    std::optional<LiftedJsonObject> lifted = ParseLiftedJsonObject(document, kLiftedTextMinBytes, kStepsKey);
    if (!lifted) return std::nullopt;
    nlohmann::json& root = lifted->value;
    // Points into the lifted tree, so edits made through it are part of what is dumped at the end.
    nlohmann::json* preset = nullptr;
    switch (ClassifyStateValue(root)) {
        case StateDocumentKind::kStateDocument:
            // Here the document holds only the sequencer part, so a reset preset is added for the
            // changes to land in.
            if (!root.contains(kPresetKey)) root[std::string(kPresetKey)] = PresetToJson(ResetPresetRecord(), false);
            preset = &root[std::string(kPresetKey)];
            break;
        case StateDocumentKind::kBarePreset:
            preset = &root;
            break;
        case StateDocumentKind::kUnknown:
            return std::nullopt;
    }
    PresetRecord read;
    std::string otherVersion;
    // Nothing is returned on failure, and only the local tree has been touched, so the caller can
    // keep its own text.
    if (ParsePresetJsonValue(*preset, read, otherVersion) != kPresetRead) return std::nullopt;
    if (!ApplyToPresetPart(*preset, read, changes)) return std::nullopt;
    return DumpLiftedJson(*lifted, kStateTextIndent);
}

}  // namespace zelk
