// The selected track's current pattern and lanes, as every sequencer
// command, the panel and the menus reach them, and the accent colour the
// panel draws them in.
#pragma once

#include <cstdint>

#include "document/sequencer_document.h"

namespace zelk::vst3 {

class EditorCore;

inline constexpr std::int32_t kNoTrackColor = 0xBCB6A3;

// The selected track, or null without a document or for a track it lacks.
SequencerTrack* SelectedTrack(EditorCore& core);
const SequencerTrack* SelectedTrack(const EditorCore& core);
// The pattern the selected track plays: its pattern choice (0 above the
// sixth track) clamped to its patterns; null where there is none.
SequencerPattern* CurrentPattern(EditorCore& core);
const SequencerPattern* CurrentPattern(const EditorCore& core);
// The current pattern's lane of that kind with exactly 64 stored steps at
// least (shorter lanes are filled with the lane's default); null without one.
SequencerLane* CurrentLane(EditorCore& core, int laneType);
// The selected track's pattern choice, 0 above the sixth track.
std::int32_t CurrentTrackPatternIndex(const EditorCore& core);
// The selected track's accent colour as 0xRRGGBB, or kNoTrackColor without
// a document, a valid track or a colour.
std::int32_t CurrentTrackColor(const EditorCore& core);

}  // namespace zelk::vst3
