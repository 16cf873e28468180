// The sampler panel's six slot columns: the selection lamp, the slot pad,
// the activity bar, the recording lamp, the record pad (held while
// recording) and the mute chip of each slot. Built once into the frame in
// drawing order; the mute chips paint by dragging across the row.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "document/preset_record.h"
#include "sdk/vstgui/ccontrol.h"
#include "sdk/vstgui/cframe.h"

namespace zelk::vst3 {

namespace winui {
class Chip;
class Led;
class PadButton;
class Rule;
}  // namespace winui

inline constexpr int kSlotColumnCount = 6;

// The left edge of slot i's column.
double SlotColumnX(int slot);

class SlotColumns {
public:
    // slot is the slot whose mute chip holds the point (-1 for none); press
    // is true for the press that starts the drag.
    using MutePaint = std::function<void(int slot, bool press)>;

    void Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, MutePaint onMutePaint);
    // The frame let its views go.
    void Forget() { *this = SlotColumns{}; }

    // The selected slot's pad lit and lamp on, the record pads usable only
    // with a recording input, the mute chips showing each slot's flag.
    void Sync(const PresetRecord& preset, int selectedSlot);
    void ShowActivity(std::int32_t bits);
    void ShowRecording(int slot, bool on);
    // The pads' blinking while a slot copy waits for its target.
    void DimSlotPads(bool dimmed);
    // The first mute chip (in slot order) whose rectangle holds the point.
    int MuteChipAt(const VSTGUI::CPoint& point) const;

    winui::PadButton* SlotPad(int slot) const { return Get(slotPads_, slot); }
    winui::PadButton* RecordPad(int slot) const { return Get(recordPads_, slot); }
    winui::Chip* MuteChip(int slot) const { return Get(muteChips_, slot); }
    winui::Led* SelectLed(int slot) const { return Get(selectLeds_, slot); }
    winui::Led* RecordLed(int slot) const { return Get(recordLeds_, slot); }
    winui::Rule* ActivityRule(int slot) const { return Get(activityRules_, slot); }

private:
    template <class T>
    static T* Get(const std::array<T*, kSlotColumnCount>& views, int slot) {
        return slot >= 0 && slot < kSlotColumnCount ? views[static_cast<std::size_t>(slot)] : nullptr;
    }

    std::array<winui::Led*, kSlotColumnCount> selectLeds_{};
    std::array<winui::PadButton*, kSlotColumnCount> slotPads_{};
    std::array<winui::Rule*, kSlotColumnCount> activityRules_{};
    std::array<winui::Led*, kSlotColumnCount> recordLeds_{};
    std::array<winui::PadButton*, kSlotColumnCount> recordPads_{};
    std::array<winui::Chip*, kSlotColumnCount> muteChips_{};
};

}  // namespace zelk::vst3
