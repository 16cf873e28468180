// The views of the editor window that exist so far, built once into the
// frame in drawing order: the top bar's logo and status line, the sampler
// panel's frame with the input meter, the slot lamps and activity bars and
// the group labels, and the sequencer panel. The editor keeps
// plain pointers to the views it updates; the frame owns them all.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/vstgui/cframe.h"
#include "ui/editor/midi_learn_overlays.h"
#include "ui/editor/sampler_panel.h"
#include "ui/editor/sequencer_panel.h"

namespace zelk::vst3 {

namespace winui {
class LastChangedLabel;
class Led;
class RecMeter;
class Rule;
}  // namespace winui

inline constexpr int kWindowSlotCount = 6;

class EditorWindow {
public:
    // The controls report to listener; the sequencer panel's bar lane
    // starts with that lane's range.
    void Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, int selectedLane = kLaneVelocity);
    // The frame let its views go.
    void Forget();
    bool Built() const { return statusLabel_ != nullptr; }

    void ShowInputLevel(double levelDb, bool inputOn);
    void ShowSlotActivity(std::int32_t bits);
    void SetStatusTexts(const std::string& name, const std::string& value);
    void ClearStatus();
    // The selected slot's settings, the selection lamps and the recording
    // settings shown; slot outside 0..5 does nothing.
    void SyncSamplerPanel(const PresetRecord& preset, int slot, const std::string& sampleName);
    void ShowModulation(const ModulationOffsets& offsets) { samplerPanel_.ShowModulation(offsets); }
    const SamplerPanel& Sampler() const { return samplerPanel_; }
    SequencerPanel& Sequencer() { return sequencerPanel_; }
    const SequencerPanel& Sequencer() const { return sequencerPanel_; }
    // The sequencer panel's views shown or hidden together.
    void ShowSequencerPanel(bool shown);

    winui::RecMeter* InputMeter() const { return recMeter_; }
    winui::LastChangedLabel* StatusLabel() const { return statusLabel_; }
    const std::array<winui::Rule*, kWindowSlotCount>& ActivityRules() const { return activityRules_; }
    const std::vector<VSTGUI::CView*>& SequencerPanelViews() const { return sequencerPanelViews_; }
    MidiLearnOverlays& LearnOverlays() { return learnOverlays_; }

private:
    void BuildTopBar(VSTGUI::CFrame& frame);
    void BuildSamplerPanel(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener);
    void BuildSequencerPanel(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, int selectedLane);

    winui::LastChangedLabel* statusLabel_ = nullptr;
    winui::RecMeter* recMeter_ = nullptr;
    std::array<winui::Led*, kWindowSlotCount> selectLeds_{};
    std::array<winui::Rule*, kWindowSlotCount> activityRules_{};
    std::array<winui::Led*, kWindowSlotCount> recordLeds_{};
    std::vector<VSTGUI::CView*> sequencerPanelViews_;
    SamplerPanel samplerPanel_;
    SequencerPanel sequencerPanel_;
    MidiLearnOverlays learnOverlays_;
};

}  // namespace zelk::vst3
