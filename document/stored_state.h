// What a restored state document asks of the engine, read with one parse:
// the sequencer mode, the preset part, the usable slot samples and the
// sequencer part.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "document/preset_record.h"
#include "document/wav16.h"

namespace zelk {

struct StoredStateContent {
    bool isObject = false;             // the document is a JSON object
    std::optional<bool> useSequencer;  // nothing for a bare preset
    bool presetRead = false;           // the preset part read as version "v1"
    // The preset part as read, else the reset document: what the sampler
    // plays after the restore.
    PresetRecord preset;
    // The slots whose sample bytes are a valid 16-bit mono WAV image.
    std::array<std::optional<Int16Sample>, kSlotCount> samples;
    std::optional<std::string> sequencerText;  // the "zelk_steps" part, compact
};

// Nothing is read from text that is no JSON object; the preset part is
// read only when ParsePresetJson would take it. Without samples their
// bytes are neither decoded nor kept.
StoredStateContent ReadStoredState(std::string_view document, bool withSamples = true);

}  // namespace zelk
