/*
 * Reads a state document into one result, filling it step by step and returning early with what is
 * known so far.
 */
#include "document/stored_state.h"

#include "document/json_text.h"
#include "document/preset_json.h"
#include "document/sample_text_splice.h"
#include "document/state_document.h"

namespace zelk {

StoredStateContent ReadStoredState(std::string_view document, bool withSamples) {
    StoredStateContent content;
    // Set before the first return, so every way out leaves a complete preset.
    content.preset = ResetPresetRecord();
    std::optional<LiftedJsonObject> lifted = ParseLiftedJsonObject(document);
    if (!lifted) return content;
    nlohmann::json& parsed = lifted->value;
    // Without samples the long texts stay out: a sample's placeholder reads
    // as no sample at all.
    if (withSamples) RestoreLiftedTexts(parsed, lifted->lifted);
    content.isObject = true;
    content.useSequencer = UseSequencerFlagOf(parsed);
    if (const nlohmann::json* part = FindSequencerPart(parsed)) {
        // Without samples the tree still holds placeholders, so the sequencer part gets its long
        // texts back on a copy of its own.
        nlohmann::json steps = *part;
        RestoreLiftedTexts(steps, lifted->lifted);
        content.sequencerText = DumpJson(steps);
    }
    const nlohmann::json* preset = FindPresetPart(parsed);
    if (preset == nullptr) return content;
    // Read into a separate record, so a failed read cannot disturb the reset preset.
    PresetRecord record;
    std::string otherVersion;
    content.presetRead = ParsePresetJsonValue(*preset, record, otherVersion) == kPresetRead;
    if (!content.presetRead) return content;
    content.preset = std::move(record);
    if (!withSamples) return content;
    for (int i = 0; i < kSlotCount; ++i) {
        const std::vector<std::uint8_t>& bytes = content.preset.slots[i].sample_data;
        // Bytes that are no usable WAV leave this entry empty but stay in the preset.
        if (!bytes.empty()) content.samples[i] = ParseWav16Mono(bytes.data(), bytes.size());
    }
    return content;
}

}  // namespace zelk
