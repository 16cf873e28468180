// The sampler panel's controls and the texts around them: the input
// switch and the input and monitor knobs, the slot title, sample name and
// sample commands, the START, END and LOOP sliders with their captions, mini
// knobs and loop mode chip, and the settings rows (channel and root
// displays, mute, solo and mode chips, the fourteen slot knobs, the fine
// mini knobs). Built into the
// frame in drawing order by the window; Sync writes the selected slot and
// the recording settings into them, ShowModulation the engine's offsets.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "document/preset_record.h"
#include "sdk/vstgui/ccontrol.h"
#include "sdk/vstgui/cframe.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_timer.h"

namespace VSTGUI {
class CTextLabel;
}

namespace zelk::vst3 {

namespace winui {
class Caption;
class Chip;
class HSlider;
class InputToggle;
class Knob;
class MiniKnob;
class ModelTitle;
class SegDisplay;
}  // namespace winui

// The selected slot's modulation offsets (-100..100) for targets 1..11.
using ModulationOffsets = std::array<std::int32_t, kModulationTargets>;

// The panel's buttons and chips besides the slot columns.
struct SamplerChips {
    winui::InputToggle* inputMode = nullptr;
    winui::ModelTitle* slotTitle = nullptr;
    winui::Chip* editSample = nullptr;
    winui::Chip* copySlot = nullptr;
    winui::Chip* clearSlot = nullptr;
    winui::Chip* loadSample = nullptr;
    winui::Chip* saveSample = nullptr;
    winui::Chip* loopMode = nullptr;
    winui::Chip* slotMute = nullptr;
    winui::Chip* slotSolo = nullptr;
    winui::Chip* voiceMode = nullptr;
    winui::Chip* lfoPhase = nullptr;
    winui::Chip* lfoTarget = nullptr;
    winui::Chip* output = nullptr;
};

// The loop mode the sequencer's modulation offset o shows instead of mode:
// every 25 past a dead zone of 12 moves one mode, within 0..2.
struct ModulatedLoopMode {
    std::int32_t shown;
    bool moved;  // the offset reaches a step, even where the clamp holds the mode
};
ModulatedLoopMode ModulateLoopMode(std::int32_t mode, std::int32_t offset);

class SamplerPanel {
public:
    // Each part in the place the panel's drawing order gives it.
    void BuildInputSection(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener);
    void BuildSampleSection(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener);
    void BuildSettingsRows(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener);
    // The frame let its views go.
    void Forget();

    // Sets and redraws every value control; slot outside 0..5 does nothing.
    void Sync(const PresetRecord& preset, int slot, const std::string& sampleName);
    void ShowModulation(const ModulationOffsets& offsets);
    // The COPY chip lit while a slot copy waits for its target.
    void ShowCopySlotWaiting(bool waiting);
    const SamplerChips& Chips() const { return chips_; }

    // The panel's value control of a tag; null for tags it does not hold.
    VSTGUI::CControl* ValueControl(std::int32_t tag) const;
    winui::Knob* SlotKnob(int k) const { return k >= 0 && k < kSlotKnobCount ? slotKnobs_[k] : nullptr; }
    winui::Caption* LoopCaption() const { return loopCaption_; }
    winui::Caption* CrossfadeCaption() const { return crossfadeCaption_; }
    VSTGUI::CTextLabel* SampleNameLabel() const { return sampleNameLabel_; }

private:
    // The chip of a tag, made from the panel's chip table and added.
    void AddChip(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, std::int32_t tag);
    void AddSlotTitle(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener);
    void AddInputSwitch(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener);
    void SyncChips(const PresetRecord& preset, int slot);
    void ShowLoopModeModulation(std::int32_t offset);

    template <class C>
    C* AddControl(VSTGUI::CFrame& frame, std::int32_t tag, const VSTGUI::CRect& rect,
                  VSTGUI::IControlListener* listener);

    winui::Knob* inputLevelKnob_ = nullptr;
    winui::Knob* monitorLevelKnob_ = nullptr;
    VSTGUI::CTextLabel* sampleNameLabel_ = nullptr;
    winui::HSlider* startSlider_ = nullptr;
    winui::HSlider* endSlider_ = nullptr;
    winui::HSlider* loopSlider_ = nullptr;
    winui::MiniKnob* randomStartKnob_ = nullptr;
    winui::MiniKnob* crossfadeKnob_ = nullptr;
    winui::Caption* loopCaption_ = nullptr;
    winui::Caption* crossfadeCaption_ = nullptr;
    winui::SegDisplay* channelDisplay_ = nullptr;
    winui::SegDisplay* rootKeyDisplay_ = nullptr;
    winui::MiniKnob* portamentoKnob_ = nullptr;
    winui::MiniKnob* velToLpfKnob_ = nullptr;
    winui::MiniKnob* velToLevelKnob_ = nullptr;
    std::array<winui::Knob*, kSlotKnobCount> slotKnobs_{};
    SamplerChips chips_;
    std::int32_t loopMode_ = 0;  // the selected slot's, as last synchronised
};

}  // namespace zelk::vst3
