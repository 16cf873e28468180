// The window's two MIDI-learn overlays, over the sampler panel and over the
// scene row, kept in step with the core's mode, assignments and target.
// The frame owns the views; this keeps plain pointers.
#pragma once

#include <vector>

#include "sdk/vstgui/cframe.h"
#include "ui/dialogs/midi_learn_overlay.h"

namespace zelk::vst3 {

class EditorCore;

class MidiLearnOverlays {
public:
    // Over the sampler panel, added after it.
    void BuildSampler(VSTGUI::CFrame& frame);
    // Over the scene row, added after the sequencer panel; zones for the
    // scene chips among its views.
    void BuildScenes(VSTGUI::CFrame& frame, const std::vector<VSTGUI::CView*>& sequencerViews);
    // Clicks choose and double clicks clear the core's targets.
    void Connect(EditorCore& core);
    void Forget();

    // The scene overlay is shown only with the sequencer panel.
    void Refresh(const EditorCore& core, bool sequencerShown);

    winui::MidiLearnOverlay* SamplerOverlay() const { return sampler_; }
    winui::MidiLearnOverlay* SceneOverlay() const { return scenes_; }

private:
    winui::MidiLearnOverlay* sampler_ = nullptr;
    winui::MidiLearnOverlay* scenes_ = nullptr;
};

}  // namespace zelk::vst3
