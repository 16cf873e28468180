// Saving the selected slot's sample, or its selection, as a WAV file
// chosen through the file chooser.
#pragma once

namespace zelk::vst3 {

class EditorCore;

void RunSaveSlotSampleAsWavDialog(EditorCore& core);
// Stops the audition first.
void RunSaveSelectionAsWavDialog(EditorCore& core);

}  // namespace zelk::vst3
