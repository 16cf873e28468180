// Step recording: notes played while the host transport runs are written
// into the selected track's current pattern, each on the step nearest to
// when it was played; a note whose step lies ahead waits for it.
#pragma once

#include <cstdint>

#include "ui/editor/editor_state.h"

namespace zelk::vst3 {

class EditorCore;

// The top bar's STEP REC chip. Switching off writes every waiting note;
// switching on forgets the position seen last, so an old one is no jump.
void ToggleStepRecord(EditorCore& core);
// One played note on a channel 1..16; time in quarter notes of the song
// position, NaN for now.
void StepRecordNote(EditorCore& core, std::int32_t note, std::int32_t velocity, std::int32_t channel, double time);
void RecordStep(EditorCore& core, const PendingStepRecord& record);
// Writes the waiting notes whose step began, or all of them when flushing,
// when the transport stopped or jumped back.
void ProcessPendingStepRecord(EditorCore& core, bool flushAll);
// A press on a pad of a slot holding a sample records its note at velocity 100.
void StepRecordFromPad(EditorCore& core, int slot, std::int32_t note, std::int32_t channel);
// The timer's MIDI step: drains the engine's MIDI input, records its
// note-ons while step recording is on, then writes what is due.
void PollStepRecordInput(EditorCore& core);

}  // namespace zelk::vst3
