// The main menu's resets: the whole document back to a new one, or only
// its sequencer part; each asks first.
#pragma once

namespace zelk::vst3 {

class EditorCore;

void InitializeDocument(EditorCore& core);
void InitializeSequencerDocument(EditorCore& core);
// A new document in the editor: default slots (slot i on channel i + 1 and
// key 60 + i), a default sequencer in the shared colour, the sequencer
// hidden. It pushes nothing; its callers do.
void ResetDocument(EditorCore& core);

}  // namespace zelk::vst3
