// The chord memory: the selected track's output chord edited as four
// intervals in the chord memory panel, every change written back at once.
#pragma once

#include "ui/dialogs/chord_memory_model.h"

namespace zelk::vst3 {

class EditorCore;

// The "Chord memory" control: closes an open panel, else opens it on the
// selected track's first four intervals.
void ToggleChordMemoryPanel(EditorCore& core);
// The panel's change: the non-zero intervals in column order, then the
// chord's entries beyond the fourth, become the track's chord.
void SetChordNotes(EditorCore& core, const ChordIntervals& intervals);
// After a restore the open panel would show, and write back, the old
// chord: it closes.
void CloseChordMemoryPanel(EditorCore& core);

}  // namespace zelk::vst3
