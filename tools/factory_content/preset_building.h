// Helpers for writing the factory presets down briefly: a slot from a
// factory sound, a pattern from a row of step letters, a track, two scenes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/preset_record.h"
#include "document/sequencer_document.h"
#include "tools/factory_content/factory_presets.h"
#include "tools/factory_content/factory_sounds.h"

namespace zelk::factory {

// The slot as loading the sound from the sample browser fills it (the
// sample at slot resolution), tuned to the sound's root key and, for a
// sustained sound, looping its seamless second.
SlotRecord SlotFor(const FactorySound& sound, std::string_view presetName, int slotIndex);

// Steps written as letters, one per step (at most 64): 'X' accent, 'x' hit,
// 'o' soft hit, '.' rest. Chords are MIDI notes per step (the notes lane
// cycles over its own length), played at fixed pitch: a step's notes are
// taken relative to 60 plus twelve per track octave.
//   notes: empty for every step playing 60;
//   octave: the track's octave;
//   ties: '-' holds a step to the next note, '~' glides into it.
SequencerPattern MakePattern(std::string_view gates, const std::vector<std::vector<int>>& notes = {}, int octave = 0,
                             std::string_view ties = {}, LaneDirection direction = LaneDirection::kForward);

// Track index plays slot index (its MIDI channel), coloured by its place.
SequencerTrack MakeTrack(int index, std::string_view name, std::vector<SequencerPattern> patterns, int octave = 0);

// Scene "A" picks every track's first pattern, scene "B" its second (the
// first again when it has only one).
SequencerDocument MakeSequence(std::vector<SequencerTrack> tracks, int swing);

// Six sounds into the six slots, in order, under the preset's name.
PresetRecord FillSlots(const std::vector<FactorySound>& sounds, const std::string& name,
                       const std::vector<std::string_view>& slotSounds);

// The presets after the first three, in their own file.
std::vector<FactoryPreset> MakeMorePresets(const std::vector<FactorySound>& sounds);

// A stable identifier in the form of the random ones, from a text.
std::string StableId(std::string_view text, bool uuidV4);

}  // namespace zelk::factory
