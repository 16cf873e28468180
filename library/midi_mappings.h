// "midi_mappings.json": the MIDI-learn assignments every instance shares.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "document/records/slot_params.h"

namespace zelk {

// Entry i is the controller tied to SlotParam i, or 0 for none.
using MidiLearnList = std::array<std::int32_t, kSlotParamCount>;

// The file key of target 0..26; empty for any other index.
std::string_view MidiLearnTargetName(int index);

// The user data folder joined with "midi_mappings.json", or empty.
std::filesystem::path MidiMappingsPath();

// Only integers 1..127 are taken; anything else, or an unreadable file,
// reads as 0.
MidiLearnList LoadMidiMappings();
MidiLearnList MidiMappingsFromJson(std::string_view text);

// All 27 members, 0 for entries the list lacks, indented by 2; written
// atomically. True when the file was written.
bool SaveMidiMappings(std::span<const std::int32_t> mappings);
std::string MidiMappingsJson(std::span<const std::int32_t> mappings);

}  // namespace zelk
