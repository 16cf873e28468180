/*
 * Builds the two overlays, sends their clicks to the learn commands and copies the core's learn
 * state into them. Connect follows the build calls, since it passes over an overlay that is still
 * null. Refresh is one-way, from core to views: a click changes the core, whose own refresh then
 * brings the result back here.
 */
#include "ui/editor/midi_learn_overlays.h"

#include "ui/editor/editor_core.h"
#include "ui/editor/midi_learn_commands.h"
#include "ui/editor/midi_learn_zones.h"

namespace zelk::vst3 {

void MidiLearnOverlays::BuildSampler(VSTGUI::CFrame& frame) {
    sampler_ = new winui::MidiLearnOverlay(SamplerLearnOverlayRect());
    sampler_->setZones(SamplerLearnZones());
    frame.addView(sampler_);
}

void MidiLearnOverlays::BuildScenes(VSTGUI::CFrame& frame, const std::vector<VSTGUI::CView*>& sequencerViews) {
    scenes_ = new winui::MidiLearnOverlay(SceneLearnOverlayRect());
    scenes_->setZones(SceneLearnZones(sequencerViews));
    frame.addView(scenes_);
}

void MidiLearnOverlays::Connect(EditorCore& core) {
    EditorCore* owner = &core;
    for (winui::MidiLearnOverlay* overlay : {sampler_, scenes_}) {
        if (overlay == nullptr) continue;
        overlay->onSelect = [owner](int target) { SelectLearnTarget(*owner, target); };
        overlay->onClear = [owner](int target) { ClearMidiMapping(*owner, target); };
    }
}

// Only the pointers are dropped, as the frame owns the views; a later Refresh then finds null and
// skips both.
void MidiLearnOverlays::Forget() {
    sampler_ = nullptr;
    scenes_ = nullptr;
}

void MidiLearnOverlays::Refresh(const EditorCore& core, bool sequencerShown) {
    const MidiLearnList& mappings = core.MidiMappings();
    const std::vector<std::int32_t> numbers(mappings.begin(), mappings.end());
    const bool mode = core.State().midiLearnMode;
    const auto follow = [&](winui::MidiLearnOverlay* overlay, bool shown) {
        if (overlay == nullptr) return;
        // Numbers and target are set even on an overlay about to be hidden, and before showing, so
        // it appears with current values.
        overlay->setCcNumbers(numbers);
        overlay->setSelectedTarget(core.State().learnTarget);
        if (shown)
            overlay->show();
        else
            overlay->hide();
    };
    follow(sampler_, mode);
    // With the mode on but the sequencer panel hidden, only the sampler overlay shows.
    follow(scenes_, mode && sequencerShown);
}

}  // namespace zelk::vst3
