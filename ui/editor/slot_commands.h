// The commands that act on whole slots: selecting one (its track with it),
// copying one onto another (its track too) through the COPY chip's
// second-click mode, clearing one, turning every solo off, the individual
// outputs' bypass, and the time-out of the modes waiting for a second click.
// Slot i and sequencer track i belong together in all of them.
#pragma once

namespace zelk::vst3 {

class EditorCore;

// The slot and its track selected; other values are ignored. The core's
// own SelectSlot only sets the index.
void SelectSlot(EditorCore& core, int slot);

// The COPY chip: copy-slot mode on the selected slot, or off again.
void BeginCopySlot(EditorCore& core);
// Ends a waiting copy-slot mode; nothing when none waits.
void CancelCopySlotMode(EditorCore& core);
// A slot pad while copy-slot mode waits: the mode ends and, unless target
// is the source, the source slot is copied onto target (keeping target's
// channel, key, mute and solo) with its track.
void CopySlotSettings(EditorCore& core, int target);
// Track source's data and its pattern in every scene onto track target.
void CopyTrack(EditorCore& core, int source, int target);
// The slot pads' blink phase while copy-slot mode waits.
bool SlotPadsDimmed(int copySlotSource, int modeTicks);

// The CLEAR chip: asks, then ResetSlotToDefaults.
void AskToClearSlot(EditorCore& core);
// The selected slot back to a fresh slot (its channel, key, mute and solo
// kept), and its track's patterns with it.
void ResetSlotToDefaults(EditorCore& core);
void ClearAllSolo(EditorCore& core);
bool AnySlotSoloed(const EditorCore& core);
void ToggleBypassIndividualOuts(EditorCore& core);

// The timer's step for the modes that wait for a second click: counted
// while any waits, all ended once the count passes the time-out.
void AdvanceWaitingModes(EditorCore& core);

}  // namespace zelk::vst3
