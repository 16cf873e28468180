// The records of a new sequencer document, track and pattern, and the small
// texts and conversions of step lengths and notes that the sequencer panel,
// its menus and step recording share.
#pragma once

#include <cstdint>
#include <string>

#include "document/sequencer_document.h"

namespace zelk::vst3 {

// Every new document has this many tracks unless asked for fewer.
inline constexpr int kEditorTrackCount = 6;

// Ten default lanes, forward, 1/16.
SequencerPattern MakeDefaultPattern();
// A default track with a new identifier, the accent colour of its index
// and eight default patterns.
SequencerTrack MakeDefaultTrack(const std::string& name, std::int32_t channel, int index);
// clamp(trackCount, 1, 6) tracks "Track 1".. on channels 1.., eight empty
// scenes, both launch resolutions one bar.
SequencerDocument MakeDefaultSequencerDocument(int trackCount);

// "1/16", "1/8D", "1/4T"; a code the sequencer does not know shows as 1/16.
std::string FormatStepLength(std::int32_t code);
// Quarter notes per step; a code the sequencer does not know counts as 1/16,
// as the sequencer plays it.
double StepLengthInBeats(std::int32_t code);
std::string LaunchResolutionLabel(std::int32_t resolution);

struct SplitNoteResult {
    std::int32_t pitchClass = 0;  // 0..11 above the root
    std::int32_t octave = 0;      // -3..3
};
SplitNoteResult SplitNote(std::int32_t note, std::int32_t root);

}  // namespace zelk::vst3
