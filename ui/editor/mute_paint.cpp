/*
 * Paints one mute value across slots during a drag: the press takes the opposite of the first
 * slot's mute, and later slots receive that same value.
 */
#include "ui/editor/mute_paint.h"

namespace zelk::vst3 {

void PaintSlotMute(EditorCore& core, int slot, bool press) {
    EditorState& state = core.State();
    auto& slots = core.Document().samplerDocument.slots;
    const bool onSlot = slot >= 0 && slot < static_cast<int>(slots.size());
    if (press) {
        state.dragPaintMask = 0;
        state.dragPaintValue = onSlot && !slots[static_cast<std::size_t>(slot)].mute;
    }
    // Each slot is painted once per press, so returning to slot 2, bit 4, changes nothing.
    if (!onSlot || (state.dragPaintMask & (1 << slot)) != 0) return;
    state.dragPaintMask |= 1 << slot;
    SlotRecord& record = slots[static_cast<std::size_t>(slot)];
    if (record.mute == state.dragPaintValue) return;
    record.mute = state.dragPaintValue;
    core.PushSamplerState();
    core.Views().SyncSamplerPanel();
}

}  // namespace zelk::vst3
