// The slot clipboard shared by every instance: the selected slot (with its
// sequencer track) copied to a file in the user data folder and pasted
// from it.
#pragma once

namespace zelk::vst3 {

class EditorCore;

void CopySlotToClipboard(EditorCore& core);
// The pasted slot keeps the target's channel, key, mute and solo.
void PasteSlotFromClipboard(EditorCore& core);

}  // namespace zelk::vst3
