/*
 * Places the views of the slot columns in the frame and later changes their look from the preset
 * or from the engine's activity and recording news. Build stores plain pointers by slot index, and
 * the update methods go through those arrays, skipping null entries, so they do nothing before
 * Build or after Forget. Clicks go to the listener under a tag of family base plus slot index,
 * while mute drags go through a callback that looks up the chip under the pointer.
 */
#include "ui/editor/slot_columns.h"

#include <string>
#include <utility>

#include "ui/editor/control_tags.h"
#include "ui/editor/frame_placing.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/led.h"
#include "ui/widgets/pad_button.h"
#include "ui/widgets/rule.h"
#include "ui/widgets/ui_palette.h"
#include "ui/widgets/widget_style.h"

namespace zelk::vst3 {
namespace {

using VSTGUI::CRect;
using winui::UiPalette;

constexpr double kPadWidth = 30.39;
constexpr double kPadHeight = 28.8;
// Centres a 16 wide lamp over a pad: 7.19 + 16 + 7.19 = 30.38, against a pad width of 30.39.
constexpr double kLampInset = 7.19;

}  // namespace

// Slot 0 starts at 185.34 and slot 5 at 385.265; with pads 30.39 wide, about 9.6 stays free
// between columns.
double SlotColumnX(int slot) { return 185.34 + 39.985 * slot; }

void SlotColumns::Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, MutePaint onMutePaint) {
    // The chips hand their mouse to the painting; the row is found from the
    // chips' own rectangles, so a drag may leave the row and come back.
    auto paint = [this, onMutePaint = std::move(onMutePaint)](VSTGUI::CPoint point, bool press) {
        // The callback holds this object's address, so the object must stay in place while the
        // chips live. A point outside the chips is still passed on, as -1.
        if (onMutePaint) onMutePaint(MuteChipAt(point), press);
    };
    for (int i = 0; i < kSlotColumnCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const double x = SlotColumnX(i);
        selectLeds_[s] = Add(frame, new winui::Led(Box(x + kLampInset, 72.98, 16, 4)));
        slotPads_[s] =
            Add(frame, new winui::PadButton(Box(x, 79.98, kPadWidth, kPadHeight), listener, ControlTag::kSlotPad + i,
                                            std::to_string(i + 1), UiPalette::Accent, UiPalette::PadBorder,
                                            UiPalette::PadActiveBorder));
        activityRules_[s] = Add(frame, new winui::Rule(Box(x + kLampInset, 112.78, 16, 4), UiPalette::SamplerRule));
        activityRules_[s]->setVisible(false);
        recordLeds_[s] = Add(frame, new winui::Led(Box(x + kLampInset, 126.37, 16, 4)));
        recordPads_[s] = Add(frame, new winui::PadButton(Box(x, 133.37, kPadWidth, kPadHeight), listener,
                                                         ControlTag::kRecordPad + i, "", UiPalette::RecordPadFill,
                                                         UiPalette::RecordPadBorder, UiPalette::RecordPadBorder));
        recordPads_[s]->setHoldMode(true);
        muteChips_[s] = Add(frame, new winui::Chip(Box(x, 185.78, kPadWidth, 19.2), listener, ControlTag::kMuteChip + i,
                                                   "M", winui::MakeToggleChipStyle(UiPalette::MuteRed), true));
        muteChips_[s]->dragCallback = paint;
    }
}

// The gaps between columns belong to no chip: in the chips' row, x = 220 lies past slot 0's right
// edge at 215.73 and before slot 1 at 225.325, which gives -1.
int SlotColumns::MuteChipAt(const VSTGUI::CPoint& point) const {
    for (int i = 0; i < kSlotColumnCount; ++i) {
        const winui::Chip* chip = muteChips_[static_cast<std::size_t>(i)];
        if (chip != nullptr && chip->getViewSize().pointInside(point)) return i;
    }
    return -1;
}

void SlotColumns::Sync(const PresetRecord& preset, int selectedSlot) {
    const bool noInput = preset.rec_input_mode == 0;
    for (int i = 0; i < kSlotColumnCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        if (slotPads_[s] != nullptr) slotPads_[s]->setLit(i == selectedSlot);
        if (selectLeds_[s] != nullptr) selectLeds_[s]->setOn(i == selectedSlot);
        if (recordPads_[s] != nullptr) recordPads_[s]->setDisabled(noInput);
        if (muteChips_[s] != nullptr) {
            muteChips_[s]->setValue(preset.slots[s].mute ? 1.f : 0.f);
            muteChips_[s]->invalid();
        }
    }
}

// Bit i stands for slot i, so bits = 5 shows the bars of slots 0 and 2 and hides the others.
void SlotColumns::ShowActivity(std::int32_t bits) {
    for (int i = 0; i < kSlotColumnCount; ++i) {
        winui::Rule* rule = activityRules_[static_cast<std::size_t>(i)];
        const bool sounding = (bits & (1 << i)) != 0;
        // Only a bar whose state changes is touched, which spares a repaint when the same bits
        // arrive again.
        if (rule == nullptr || rule->isVisible() == sounding) continue;
        rule->setVisible(sounding);
        rule->invalid();
    }
}

void SlotColumns::ShowRecording(int slot, bool on) {
    // RecordLed gives null for a slot out of range, so such a call has no effect.
    if (winui::Led* led = RecordLed(slot)) led->setOn(on);
}

void SlotColumns::DimSlotPads(bool dimmed) {
    for (winui::PadButton* pad : slotPads_) {
        if (pad != nullptr) pad->setDimmed(dimmed);
    }
}

}  // namespace zelk::vst3
