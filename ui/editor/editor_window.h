// The views of the editor window that exist so far, built once into the
// frame in drawing order: the top bar, the sampler panel's frame with the
// input meter, the slot columns, the panel's controls and group labels, the
// sampler's MIDI-learn overlay, the sequencer panel and the scenes' MIDI-learn
// overlay. The editor keeps
// plain pointers to the views it updates; the frame owns them all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/vstgui/cframe.h"
#include "ui/editor/midi_learn_overlays.h"
#include "ui/editor/sampler_panel.h"
#include "ui/editor/sequencer_panel.h"
#include "ui/editor/slot_columns.h"
#include "ui/editor/top_bar.h"

namespace zelk::vst3 {

namespace winui {
class LastChangedLabel;
class RecMeter;
class Rule;
}  // namespace winui

inline constexpr int kWindowSlotCount = kSlotColumnCount;

// What the window's views call besides the control listener.
struct WindowCallbacks {
    std::function<void()> logoClicked;
    SlotColumns::MutePaint mutePaint;
};

class EditorWindow {
public:
    // The controls report to listener; the sequencer panel's bar lane
    // starts with that lane's range.
    void Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, WindowCallbacks callbacks = {},
               int selectedLane = kLaneVelocity);
    // The frame let its views go.
    void Forget();
    bool Built() const { return topBar_.StatusLabel() != nullptr; }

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
    winui::LastChangedLabel* StatusLabel() const { return topBar_.StatusLabel(); }
    winui::Rule* ActivityRule(int slot) const { return slotColumns_.ActivityRule(slot); }
    const std::vector<VSTGUI::CView*>& SequencerPanelViews() const { return sequencerPanelViews_; }
    TopBar& Top() { return topBar_; }
    const TopBar& Top() const { return topBar_; }
    SlotColumns& Slots() { return slotColumns_; }
    const SlotColumns& Slots() const { return slotColumns_; }
    SamplerPanel& Sampler() { return samplerPanel_; }
    MidiLearnOverlays& LearnOverlays() { return learnOverlays_; }

private:
    void BuildSamplerPanel(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, SlotColumns::MutePaint mutePaint);
    void BuildSequencerPanel(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, int selectedLane);

    TopBar topBar_;
    winui::RecMeter* recMeter_ = nullptr;
    SlotColumns slotColumns_;
    std::vector<VSTGUI::CView*> sequencerPanelViews_;
    SamplerPanel samplerPanel_;
    SequencerPanel sequencerPanel_;
    MidiLearnOverlays learnOverlays_;
};

}  // namespace zelk::vst3
