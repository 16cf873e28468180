// Slot parameter changes made on the audio side by learned MIDI
// controllers, as the editor takes them into its document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "document/preset_record.h"
#include "ui/editor/sent_slot_params.h"

namespace zelk::vst3 {

// The change one word makes to the preset, stored there; nothing for a
// word naming no slot field (a scene entry, a slot above 5, a parameter
// above 26) or a value the field already holds.
std::optional<SlotParamChange> ApplyParameterChangeWord(PresetRecord& preset, std::uint32_t word);

// The status line's value text: "ON"/"OFF" for MUTE and SOLO, else the number.
std::string SlotParamChangeText(const SlotParamChange& change);

}  // namespace zelk::vst3
