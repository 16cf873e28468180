/*
 * Creates the sampler panel's knobs, sliders, displays and captions at fixed places in the frame,
 * and keeps pointers to those that change later. The frame owns the views, so the pointers are
 * only borrowed and Forget has to clear them once the frame lets go. Sync carries the preset and
 * the selected slot's record into the controls, including which are hidden, dimmed or disabled.
 * ShowModulation then lays the engine's offsets over them without touching the document; its loop
 * mode part builds on the mode the last Sync remembered. Pointers are null until their section is
 * built, so each use checks first.
 */
#include "ui/editor/sampler_panel.h"

#include "document/records/limits.h"
#include "sdk/vstgui/ctextlabel.h"
#include "ui/editor/frame_placing.h"
#include "ui/editor/text_label_maker.h"
#include "ui/editor/value_control_factory.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/h_slider.h"
#include "ui/widgets/knob.h"
#include "ui/widgets/mini_knob.h"
#include "ui/widgets/seg_display.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3 {
namespace {

using VSTGUI::CRect;
using winui::UiPalette;

// The left edge of each slot knob's column, in tag order.
constexpr double kSlotKnobX[kSlotKnobCount] = {229.33, 282.33, 335.33, 399.34, 452.34, 505.34, 569.38,
                                               622.38, 675.38, 739.39, 792.39, 856.41, 909.41, 962.41};
constexpr double kFadedOpacity = 0.35;
constexpr double kSampleNameAlpha = 0.7;
// The numbers stored in the preset's fields, repeated here for the comparisons in Sync; they must
// follow the document's numbering.
constexpr int kLfoPhaseFree = 1;
constexpr int kVoiceModePoly = 0;
constexpr int kInputModeSampling = 2;
constexpr int kLoopOff = 0;

// Which knob shows which modulation target (1-based, as the engine counts).
struct KnobModulation {
    // Index into slotKnobs_, counted from 0, unlike the target.
    int knob;
    int target;
};
// The pair {6, 4} makes slot knob 6 show target 4, which is offsets[3]. Targets 1, 2, 3 and 10 are
// missing here because the sliders and the loop mode chip show them.
constexpr KnobModulation kKnobModulations[] = {{6, 4}, {8, 5}, {9, 6}, {10, 7}, {12, 8}, {13, 9}, {2, 11}};
constexpr int kStartTarget = 1;
constexpr int kEndTarget = 2;
constexpr int kLoopTarget = 3;
constexpr int kLoopModeTarget = 10;
// The sliders count in tenths of a percent.
constexpr int kSliderModulationScale = 10;

// The look the START, END and LOOP captions share.
winui::Caption* SectionCaption(const CRect& rect, const char* text) {
    auto* caption = new winui::Caption(rect, text, winui::MakeBoldFont(8.9).get(), UiPalette::LoopCaptionText, 0.7,
                                       winui::kAlignLeft);
    // Captions take no mouse events, so a click within their box is left to other views.
    caption->setMouseEnabled(false);
    return caption;
}

// The small centred captions over a mini knob.
winui::Caption* MiniKnobCaption(const CRect& rect, const char* text) {
    auto* caption = new winui::Caption(rect, text, winui::MakeSemiboldFont(7.2).get(), UiPalette::CaptionMuted, 0.6,
                                       winui::kAlignCentre);
    caption->setMouseEnabled(false);
    return caption;
}

// The captions under and over the two displays.
winui::Caption* DisplayCaption(const CRect& rect, const char* text) {
    auto* caption = new winui::Caption(rect, text, winui::MakeSemiboldFont(7.9).get(), UiPalette::TextMuted, 0.9,
                                       winui::kAlignCentre);
    caption->setMouseEnabled(false);
    return caption;
}

// Skips a control that has not been built, which lets Sync run on a partly built panel.
void Show(VSTGUI::CControl* control, const PresetRecord& preset, int slot) {
    if (control != nullptr) ShowDocumentValue(*control, preset, slot);
}

}  // namespace

// The cast is unchecked: C must be the class MakeValueControl creates for this tag, or the typed
// pointer is wrong.
template <class C>
C* SamplerPanel::AddControl(VSTGUI::CFrame& frame, std::int32_t tag, const CRect& rect,
                            VSTGUI::IControlListener* listener) {
    // The factory's control holds the one reference the frame takes over.
    auto* control = static_cast<C*>(MakeValueControl(tag, rect, listener));
    frame.addView(control);
    return control;
}

void SamplerPanel::BuildInputSection(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener) {
    AddInputSwitch(frame, listener);
    inputLevelKnob_ = AddControl<winui::Knob>(frame, ControlTag::kInputLevel, Box(31.09, 154.75, 42, 48), listener);
    monitorLevelKnob_ = AddControl<winui::Knob>(frame, ControlTag::kMonitorLevel, Box(99.09, 154.75, 42, 48), listener);
}

// Views added later are drawn over earlier ones, so the order of the calls is part of the layout.
void SamplerPanel::BuildSampleSection(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener) {
    AddSlotTitle(frame, listener);
    sampleNameLabel_ =
        Add(frame, MakeTextLabel(Box(461.55, 135.98, 164, 19.19), "", winui::MakeSemiboldFont(11.5).get(),
                                 winui::ScaleAlpha(UiPalette::TextPrimary, kSampleNameAlpha), VSTGUI::kLeftText));
    // Only the order is decided here; place, text and look of each chip come from the table that
    // AddChip searches.
    for (const std::int32_t tag : {ControlTag::kEditSample, ControlTag::kCopySlot, ControlTag::kClearSlot,
                                   ControlTag::kLoadSample, ControlTag::kSaveSample})
        AddChip(frame, listener, tag);
    Add(frame, SectionCaption(Box(721.98, 75.98, 273.42, 11), "START"));
    startSlider_ =
        AddControl<winui::HSlider>(frame, ControlTag::kStartSlider, Box(721.98, 90.97, 232.42, 12.8), listener);
    Add(frame, MiniKnobCaption(Box(959.41, 79.17, 36, 7.2), "RANDOM"));
    randomStartKnob_ =
        AddControl<winui::MiniKnob>(frame, ControlTag::kRandomStart, Box(970.41, 90.38, 14, 14), listener);
    Add(frame, SectionCaption(Box(721.98, 120.3, 273.42, 11), "END"));
    endSlider_ = AddControl<winui::HSlider>(frame, ControlTag::kEndSlider, Box(721.98, 136.28, 232.42, 12.8), listener);
    AddChip(frame, listener, ControlTag::kLoopMode);
    // This caption and the X-FADE one are kept because Sync dims them when the loop is off; START
    // and END never change and need no pointer.
    loopCaption_ = Add(frame, SectionCaption(Box(721.98, 166.61, 273.42, 11), "LOOP"));
    loopSlider_ =
        AddControl<winui::HSlider>(frame, ControlTag::kLoopSlider, Box(721.98, 181.59, 232.42, 12.8), listener);
    crossfadeCaption_ = Add(frame, MiniKnobCaption(Box(959.41, 169.8, 36, 7.2), "X-FADE"));
    crossfadeKnob_ = AddControl<winui::MiniKnob>(frame, ControlTag::kCrossfade, Box(970.41, 181, 14, 14), listener);
}

void SamplerPanel::BuildSettingsRows(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener) {
    channelDisplay_ = AddControl<winui::SegDisplay>(frame, ControlTag::kChannel, Box(28.59, 257, 48, 35), listener);
    Add(frame, DisplayCaption(Box(28.59, 300, 48, 10), "CHANNEL"));
    AddChip(frame, listener, ControlTag::kSlotMute);
    AddChip(frame, listener, ControlTag::kSlotSolo);
    Add(frame, DisplayCaption(Box(182, 263.2, 27.33, 10), "ROOT"));
    rootKeyDisplay_ = AddControl<winui::SegDisplay>(frame, ControlTag::kRootKey, Box(182, 283.3, 27.2, 24.6), listener);
    AddChip(frame, listener, ControlTag::kVoiceMode);
    portamentoKnob_ = AddControl<winui::MiniKnob>(frame, ControlTag::kPortamento, Box(291.83, 245.2, 14, 14), listener);
    AddChip(frame, listener, ControlTag::kLfoPhase);
    AddChip(frame, listener, ControlTag::kLfoTarget);
    velToLpfKnob_ = AddControl<winui::MiniKnob>(frame, ControlTag::kVelToLpf, Box(684.88, 245.2, 14, 14), listener);
    AddChip(frame, listener, ControlTag::kOutput);
    velToLevelKnob_ = AddControl<winui::MiniKnob>(frame, ControlTag::kVelToLevel, Box(971.91, 245.2, 14, 14), listener);
    // Tags run on from kSlotKnob, and ValueControl relies on that to turn a tag back into an
    // index. The box starts 4.5 left of the column: knob 0 spans 224.83 to 266.83.
    for (int k = 0; k < kSlotKnobCount; ++k) {
        slotKnobs_[static_cast<std::size_t>(k)] = AddControl<winui::Knob>(
            frame, ControlTag::kSlotKnob + k, Box(kSlotKnobX[k] - 4.5, 263.2, 42, 48), listener);
    }
}

// Assigning a new panel resets every pointer, the chips and the remembered loop mode. It deletes
// no views, since the panel owns none.
void SamplerPanel::Forget() { *this = SamplerPanel{}; }

VSTGUI::CControl* SamplerPanel::ValueControl(std::int32_t tag) const {
    // A new value control outside the slot knobs has to be added to this list, or a search by its
    // tag will not find it.
    VSTGUI::CControl* const all[] = {inputLevelKnob_, monitorLevelKnob_, startSlider_,   endSlider_,
                                     loopSlider_,     randomStartKnob_,  crossfadeKnob_, channelDisplay_,
                                     rootKeyDisplay_, portamentoKnob_,   velToLpfKnob_,  velToLevelKnob_};
    for (VSTGUI::CControl* control : all) {
        if (control != nullptr && control->getTag() == tag) return control;
    }
    // What is left is tried as a slot knob: kSlotKnob + 5 gives index 5. Any other tag falls
    // outside the range, and SlotKnob answers null.
    const int k = tag - ControlTag::kSlotKnob;
    return SlotKnob(k);
}

void SamplerPanel::Sync(const PresetRecord& preset, int slot, const std::string& sampleName) {
    // Guards the array access here and the one in SyncChips, which does not check the slot itself.
    if (slot < 0 || slot >= kSlotCount) return;
    const SlotRecord& record = preset.slots[static_cast<std::size_t>(slot)];
    SyncChips(preset, slot);
    Show(inputLevelKnob_, preset, slot);
    Show(monitorLevelKnob_, preset, slot);
    // The monitor knob still shows its value in sampling mode, but faded and disabled.
    if (monitorLevelKnob_ != nullptr)
        monitorLevelKnob_->setDisabled(preset.rec_input_mode == kInputModeSampling, kFadedOpacity);
    if (portamentoKnob_ != nullptr) {
        const bool mono = record.voice_mode != kVoiceModePoly;
        // Portamento is offered only in mono mode. The area is marked for redrawing before the
        // visibility flips, and only when it really changes, so a plain value update does not go
        // through this.
        if (portamentoKnob_->isVisible() != mono) {
            portamentoKnob_->invalid();
            portamentoKnob_->setVisible(mono);
        }
        Show(portamentoKnob_, preset, slot);
    }
    Show(channelDisplay_, preset, slot);
    Show(rootKeyDisplay_, preset, slot);
    // The label is set and redrawn only when the text differs, which spares repeated calls the
    // work.
    if (sampleNameLabel_ != nullptr && sampleNameLabel_->getText() != sampleName) {
        sampleNameLabel_->setText(sampleName);
        sampleNameLabel_->invalid();
    }
    // With the loop off, the crossfade knob is disabled, while the captions and the loop slider
    // are merely dimmed. All values are still written, so they are right once the loop is turned
    // on.
    const bool loopOff = record.loop_mode == kLoopOff;
    if (loopCaption_ != nullptr) loopCaption_->setDimmed(loopOff);
    if (crossfadeCaption_ != nullptr) crossfadeCaption_->setDimmed(loopOff);
    if (crossfadeKnob_ != nullptr) {
        crossfadeKnob_->setDisabled(loopOff);
        Show(crossfadeKnob_, preset, slot);
    }
    Show(randomStartKnob_, preset, slot);
    Show(velToLpfKnob_, preset, slot);
    Show(velToLevelKnob_, preset, slot);
    for (winui::Knob* knob : slotKnobs_) Show(knob, preset, slot);
    // Slot knob 5 is the delay; it is out of use while the LFO phase runs free.
    if (winui::Knob* delay = SlotKnob(5)) delay->setDisabled(record.lfo_phase_mode == kLfoPhaseFree, kFadedOpacity);
    Show(startSlider_, preset, slot);
    Show(endSlider_, preset, slot);
    Show(loopSlider_, preset, slot);
    if (loopSlider_ != nullptr) loopSlider_->setDimmed(loopOff);
}

// Reads the offsets by target number and passes them on; a control that is not built is skipped.
void SamplerPanel::ShowModulation(const ModulationOffsets& offsets) {
    // Targets count from 1 and the array from 0, so target 11 reads offsets[10].
    auto offset = [&offsets](int target) { return offsets[static_cast<std::size_t>(target - 1)]; };
    for (const KnobModulation& m : kKnobModulations) {
        if (winui::Knob* knob = SlotKnob(m.knob)) knob->setModulation(offset(m.target));
    }
    // The knobs take the offset as it is, but the sliders need ten times as much: an offset of 25
    // becomes 250, which is 25.0 percent.
    if (startSlider_ != nullptr) startSlider_->setModulation(kSliderModulationScale * offset(kStartTarget));
    if (endSlider_ != nullptr) endSlider_->setModulation(kSliderModulationScale * offset(kEndTarget));
    if (loopSlider_ != nullptr) loopSlider_->setModulation(kSliderModulationScale * offset(kLoopTarget));
    // Unscaled, because the loop mode steps are worked out from the plain offset.
    ShowLoopModeModulation(offset(kLoopModeTarget));
}

}  // namespace zelk::vst3
