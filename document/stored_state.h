// What a restored state document asks of the engine, read with one parse:
// the sequencer mode, the preset part and the usable slot samples.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "document/preset_record.h"
#include "document/wav16.h"

namespace zelk {

struct StoredStateContent {
    std::optional<bool> useSequencer;  // nothing for a bare preset
    bool presetRead = false;           // the preset part read as version "v1"
    PresetRecord preset;
    // The slots whose sample bytes are a valid 16-bit mono WAV image.
    std::array<std::optional<Int16Sample>, kSlotCount> samples;
};

// Nothing is read from text that is no JSON object; the preset part is
// read only when ParsePresetJson would take it.
StoredStateContent ReadStoredState(std::string_view document);

}  // namespace zelk
