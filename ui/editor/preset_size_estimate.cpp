/*
 * Adds up the encoded length of the samples, the preset's remaining JSON and the kept sequencer
 * text, and formats the sum for display. Building that JSON is the costly part, so the text is
 * reused while the slots' sample ids and sizes stay the same.
 */
#include "ui/editor/preset_size_estimate.h"

#include <cstdio>

#include "document/json_text.h"
#include "document/preset_json.h"

namespace zelk::vst3 {
namespace {

constexpr std::uint64_t kMegabyteStep = 1000000;

}  // namespace

std::string PresetSizeTextFor(std::uint64_t bytes) {
    char text[32];
    if (bytes < kMegabyteStep) {
        std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) * 0.001);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) * 0.000001);
    }
    return text;
}

std::string PresetSizeEstimate::Text(const DocumentHolder& document) {
    const PresetRecord& preset = document.samplerDocument;
    std::string key;
    std::uint64_t base64Bytes = 0;
    for (const SlotRecord& slot : preset.slots) {
        const std::uint64_t n = slot.sample_data.size();
        key += slot.sample_id + ":" + std::to_string(n) + ";";
        // Rounds up to whole base64 groups: 10 bytes give 12 / 3 * 4 = 16 characters.
        base64Bytes += (n + 2) / 3 * 4;
    }
    if (key == key_ && !text_.empty()) return text_;
    std::uint64_t size = base64Bytes + DumpJson(PresetToJson(preset, false), kPresetTextIndent).size();
    if (document.keptSequencerText) size += document.keptSequencerText->size();
    // Stored together with the text, so the key describes the samples last measured.
    key_ = std::move(key);
    text_ = PresetSizeTextFor(size);
    return text_;
}

}  // namespace zelk::vst3
