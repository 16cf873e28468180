#include "document/stored_state.h"

#include "document/json_text.h"
#include "document/preset_json.h"
#include "document/sample_text_splice.h"
#include "document/state_document.h"

namespace zelk {

StoredStateContent ReadStoredState(std::string_view document) {
    StoredStateContent content;
    const std::optional<nlohmann::json> parsed = ParseLargeJsonObject(document);
    if (!parsed) return content;
    content.useSequencer = UseSequencerFlagOf(*parsed);
    const nlohmann::json* preset = FindPresetPart(*parsed);
    if (preset == nullptr) return content;
    std::string otherVersion;
    content.presetRead = ParsePresetJsonValue(*preset, content.preset, otherVersion) == kPresetRead;
    if (!content.presetRead) return content;
    for (int i = 0; i < kSlotCount; ++i) {
        const std::vector<std::uint8_t>& bytes = content.preset.slots[i].sample_data;
        if (!bytes.empty()) content.samples[i] = ParseWav16Mono(bytes.data(), bytes.size());
    }
    return content;
}

}  // namespace zelk
