// The whole-pattern edits of the selected track's current pattern: shift,
// transpose, double, halve, and the swap and paste of whole patterns and
// scenes. Each ends in the core's sequencer commit.
#pragma once

namespace zelk::vst3 {

class EditorCore;

// Each lane's playing steps rotate by one, chords with their steps.
void ShiftPattern(EditorCore& core, bool left);
// The playing pitch steps up or down a semitone; a note carried past an
// octave folds back and moves the octave step. Chords move whole on a
// polyphonic track.
void TransposePattern(EditorCore& core, int direction);
// Each lane plays its steps twice (up to 64), chords included.
void DoublePattern(EditorCore& core);
// Each lane plays half its steps (at least one); the steps stay.
void HalvePattern(EditorCore& core);
// The current pattern and pattern k exchange places.
void SwapPatterns(EditorCore& core, int pattern);
// Pattern k, or scene n, becomes the copy taken when the copy mode started.
void PasteHeldPattern(EditorCore& core, int pattern);
void PasteHeldScene(EditorCore& core, int scene);

}  // namespace zelk::vst3
