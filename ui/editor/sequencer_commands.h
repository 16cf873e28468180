// The sequencer edits of single steps and lanes of the selected track's
// current pattern, the choice and launch of a track's pattern, the reset of
// whole tracks and the shared track colour. Every edit ends in the core's
// sequencer commit; none does anything without a document or a target.
#pragma once

#include <cstdint>

#include "document/sequencer_document.h"

namespace zelk::vst3 {

class EditorCore;

// The core's sequencer commit, then the sequencer panel drawn again.
void CommitSequencerEditAndRefresh(EditorCore& core);

// The value clamped to the lane's range; a chord's first note follows it.
void SetStepValue(EditorCore& core, int laneType, int stepIndex, std::int32_t value);
// 0 off, 1 every lane's length, 2 one lane's length; the same mode again is off.
void SetLaneEditMode(EditorCore& core, int mode);
// A length click on a cell 0..15 of the page shown: sets the length the
// mode says and ends the mode; nothing with the mode off.
void SetLaneStepLength(EditorCore& core, int laneType, int cell);
// The selected lane's steps back to their default, its length kept.
void ResetLane(EditorCore& core);
void ClearCurrentPattern(EditorCore& core);
// Every pattern of the track to the default, its chord and controller targets off.
void ResetTrackPatterns(EditorCore& core, int track);

// The track plays the pattern from now on; never an undo step. Without
// commit the image is compiled only (the engine switched already).
void SetTrackPattern(EditorCore& core, int track, int pattern, bool commit);
// A pattern chip: switches at once with the transport stopped, else at the
// next sixteenth, through the engine's track launch.
void SelectPatternForSlot(EditorCore& core, int pattern);

// A copy or swap mode of the patterns or scenes turned on or off; on, it
// ends its partner mode and its time-out starts again.
void ToggleCopySwapMode(EditorCore& core, bool& mode, bool& partner);

// Every track takes the shared colour; true when one changed.
bool SyncTrackColors(EditorCore& core);
// The shared colour (0xRRGGBB) kept in the preferences and given to every track.
void ApplySequencerColor(EditorCore& core, std::int32_t colour);

// One of the lane's playing steps is not 0 (or, positive only, above 0).
bool LaneHasActiveStep(const SequencerLane& lane, bool positiveOnly);

// The step's chord begins with the value: the chord list grows to the
// step, an empty chord takes the value, else its first note becomes it.
void SetFirstStepNote(SequencerLane& lane, std::size_t step, std::int32_t value);
// The lane holds at least 64 steps, the new ones at its default.
void ExtendLaneSteps(SequencerLane& lane, int laneType);

}  // namespace zelk::vst3
