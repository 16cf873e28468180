// The sampler panel's buttons and chips: where each is, how it looks, and
// what the selected slot shows on it.
#include <algorithm>
#include <cstdio>
#include <string>

#include "ui/editor/sampler_panel.h"
#include "ui/editor/slot_value_names.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/input_toggle.h"
#include "ui/widgets/model_title.h"
#include "ui/widgets/ui_palette.h"
#include "ui/widgets/widget_style.h"

namespace zelk::vst3 {
namespace {

using VSTGUI::CRect;
using winui::UiPalette;
using winui::WidgetStyle;

// Picks the style in StyleOf; kMute and kSolo also make AddChip create a toggle.
enum class Look { kEdit, kSlotCommand, kLoadCommand, kSaveCommand, kMode, kMute, kSolo, kSmall };

struct ChipPlace {
    std::int32_t tag;
    double x, y, w, h;
    const char* text;
    Look look;
    // Names the field of SamplerChips that receives the finished chip, so one loop can serve all
    // of them.
    winui::Chip* SamplerChips::*member;
};

using C = ControlTag;
using S = SamplerChips;
// AddChip looks rows up by tag, so their order here does not affect drawing. The texts of the loop
// mode, voice mode, LFO and output chips are only starting values, which SyncChips replaces.
constexpr ChipPlace kChips[] = {
    {C::kEditSample, 633.55, 135.98, 42.55, 19.19, "EDIT", Look::kEdit, &S::editSample},
    {C::kCopySlot, 461.55, 176.98, 48.17, 28, "COPY", Look::kSlotCommand, &S::copySlot},
    {C::kClearSlot, 516.11, 176.98, 52.98, 28, "CLEAR", Look::kSlotCommand, &S::clearSlot},
    {C::kLoadSample, 575.48, 176.98, 47.59, 28, "LOAD", Look::kLoadCommand, &S::loadSample},
    {C::kSaveSample, 629.47, 176.98, 46.63, 28, "SAVE", Look::kSaveCommand, &S::saveSample},
    {C::kLoopMode, 963.41, 134.69, 28, 16, "OFF", Look::kMode, &S::loopMode},
    {C::kSlotMute, 96.59, 257.5, 48, 20, "MUTE", Look::kMute, &S::slotMute},
    {C::kSlotSolo, 96.59, 289.5, 48, 20, "SOLO", Look::kSolo, &S::slotSolo},
    {C::kVoiceMode, 221.33, 245.2, 49, 14, "POLY", Look::kSmall, &S::voiceMode},
    {C::kLfoPhase, 399.34, 245.2, 49, 14, "FREE", Look::kSmall, &S::lfoPhase},
    {C::kLfoTarget, 489.34, 245.2, 49, 14, "PITCH", Look::kSmall, &S::lfoTarget},
    {C::kOutput, 901.41, 245.2, 49, 14, "MASTER", Look::kSmall, &S::output},
};

WidgetStyle StyleOf(Look look) {
    switch (look) {
        case Look::kEdit:
            return winui::MakeEditChipStyle();
        case Look::kSlotCommand:
            return winui::MakeButtonChipStyle(UiPalette::EditChipFill, UiPalette::EditChipBorder,
                                              UiPalette::EditChipText);
        case Look::kLoadCommand:
            return winui::MakeButtonChipStyle(UiPalette::LoadChipFill, UiPalette::LoadChipBorder,
                                              UiPalette::LoadChipText);
        case Look::kSaveCommand:
            return winui::MakeButtonChipStyle(UiPalette::SaveChipFill, UiPalette::SaveChipBorder,
                                              UiPalette::SaveChipText);
        case Look::kMode:
            return winui::MakeModeChipStyle();
        case Look::kMute:
            return winui::MakeToggleChipStyle(UiPalette::MuteRed);
        case Look::kSolo:
            return winui::MakeToggleChipStyle(UiPalette::SoloYellow);
        // Leaves the switch for the return below, which also gives a value outside the enum a
        // usable style.
        case Look::kSmall:
            break;
    }
    return winui::MakeSmallChipStyle();
}

constexpr double kFadedTargetAlpha = 0.35;
constexpr double kOutputFrameAlpha = 0.6;
// A value of the record's lfo_target field, not a modulation target number; the constant of the
// same name in sampler_panel.cpp is a different one.
constexpr int kLoopTarget = 2;
constexpr int kPhaseFree = 1;
constexpr int kPhaseRetrigger = 0;
constexpr std::int32_t kLoopModeDeadZone = 12;
constexpr std::int32_t kLoopModeStep = 25;

// Used for chips that light up: 1 is lit, 0 is dark. A chip that is not built is skipped.
void SetValue(winui::Chip* chip, bool on) {
    if (chip == nullptr) return;
    chip->setValue(on ? 1.f : 0.f);
    chip->invalid();
}

}  // namespace

// Integer division drops the fraction towards zero, so adding 12 away from zero puts the first
// step at 13: 12 gives 24 / 25 = 0, 13 gives 25 / 25 = 1, 38 gives 50 / 25 = 2. Negative offsets
// mirror this, with -13 giving -1.
ModulatedLoopMode ModulateLoopMode(std::int32_t mode, std::int32_t offset) {
    const std::int32_t steps =
        offset < 1 ? (offset - kLoopModeDeadZone) / kLoopModeStep : (offset + kLoopModeDeadZone) / kLoopModeStep;
    // The second value looks at the steps before the clamp: mode 2 with offset 13 still shows 2
    // but counts as moved.
    return {std::clamp(mode + steps, 0, 2), steps != 0};
}

// Creates the chip the table lists for this tag, gives it to the frame and stores the pointer in
// its field. A tag without a row adds nothing.
void SamplerPanel::AddChip(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, std::int32_t tag) {
    for (const ChipPlace& place : kChips) {
        if (place.tag != tag) continue;
        const bool toggle = place.look == Look::kMute || place.look == Look::kSolo;
        auto* chip = new winui::Chip(CRect(place.x, place.y, place.x + place.w, place.y + place.h), listener, tag,
                                     place.text, StyleOf(place.look), toggle);
        frame.addView(chip);
        chips_.*place.member = chip;
        return;
    }
}

// CRect takes edges and not a size, hence the sums. The title stays without its slot number until
// SyncChips sets the text.
void SamplerPanel::AddSlotTitle(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener) {
    chips_.slotTitle = new winui::ModelTitle(CRect(446.55, 77.98, 446.55 + 249.55, 77.98 + 28), listener,
                                             ControlTag::kSlotTitle, 26, 9, 6);
    frame.addView(chips_.slotTitle);
}

void SamplerPanel::AddInputSwitch(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener) {
    chips_.inputMode =
        new winui::InputToggle(CRect(28.59, 124.75, 28.59 + 114.86, 124.75 + 20), listener, ControlTag::kInputMode);
    frame.addView(chips_.inputMode);
}

// The COPY chip is no toggle, so its light changes only through this value. SyncChips sets whether
// it is enabled and leaves the light alone.
void SamplerPanel::ShowCopySlotWaiting(bool waiting) { SetValue(chips_.copySlot, waiting); }

// Expects a slot that Sync has already checked, and skips chips that are not built.
void SamplerPanel::SyncChips(const PresetRecord& preset, int slot) {
    const SlotRecord& record = preset.slots[static_cast<std::size_t>(slot)];
    const SamplerChips& c = chips_;
    if (c.inputMode != nullptr) c.inputMode->setMode(preset.rec_input_mode);
    SetValue(c.slotMute, record.mute);
    SetValue(c.slotSolo, record.solo);
    if (c.output != nullptr) {
        // Output 0 is shown in the muted colours, any other one in the accent colour with a
        // fainter frame.
        const bool bus = record.output != 0;
        c.output->setText(std::string(OutputName(record.output)));
        c.output->setMainTextColor(bus ? UiPalette::EditChipFill : UiPalette::TextMuted);
        c.output->setFrameColor(bus ? winui::ScaleAlpha(UiPalette::EditChipFill, kOutputFrameAlpha)
                                    : UiPalette::SwitchText);
    }
    if (c.voiceMode != nullptr) c.voiceMode->setText(record.voice_mode != 0 ? "MONO" : "POLY");
    if (c.lfoPhase != nullptr) c.lfoPhase->setText(record.lfo_phase_mode == kPhaseFree ? "FREE" : "RETRIG");
    if (c.lfoTarget != nullptr) {
        c.lfoTarget->setText(std::string(LfoTargetName(record.lfo_target)));
        // Both conditions are needed: LFO target 2 is faded in retrigger mode (0) and drawn
        // normally in free mode (1).
        const bool faded = record.lfo_target == kLoopTarget && record.lfo_phase_mode == kPhaseRetrigger;
        c.lfoTarget->setMainTextColor(faded ? winui::ScaleAlpha(UiPalette::TextMuted, kFadedTargetAlpha)
                                            : UiPalette::TextMuted);
    }
    if (c.slotTitle != nullptr) {
        char title[32];
        // Slots count from 0 and titles from 1, so slot 5 reads "SAMPLE 6".
        std::snprintf(title, sizeof title, "SAMPLE %d", slot + 1);
        c.slotTitle->setText(title);
    }
    // Copying, clearing and saving need a sample in the slot; EDIT and LOAD are not touched here.
    const bool hasSample = !record.sample_data.empty();
    for (winui::Chip* chip : {c.copySlot, c.clearSlot, c.saveSample}) {
        if (chip != nullptr) chip->setEnabled(hasSample);
    }
    // Kept for ShowLoopModeModulation, which receives only an offset and no record.
    loopMode_ = record.loop_mode;
    if (c.loopMode != nullptr) {
        // Writes the stored mode, replacing a modulated one until the next offset arrives.
        c.loopMode->setText(std::string(LoopModeName(record.loop_mode)));
        c.loopMode->setFrameColor(record.loop_mode != 0 ? UiPalette::LoopModeFrameOn : UiPalette::Hairline);
    }
}

// Starts from the remembered mode each time and not from the text on the chip, so repeated offsets
// do not add up. An offset of 0 brings back the stored mode and the normal text colour.
void SamplerPanel::ShowLoopModeModulation(std::int32_t offset) {
    if (chips_.loopMode == nullptr) return;
    const ModulatedLoopMode shown = ModulateLoopMode(loopMode_, offset);
    chips_.loopMode->setText(std::string(LoopModeName(shown.shown)));
    // The colour follows the offset even where the clamp leaves the mode unchanged, so the
    // modulation can still be seen.
    chips_.loopMode->setMainTextColor(shown.moved ? UiPalette::ModulationArc : UiPalette::ModeChipText);
}

}  // namespace zelk::vst3
