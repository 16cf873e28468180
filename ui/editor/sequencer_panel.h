// The sequencer panel below the sampler panel: the resync chip, swing and
// scene row, the gate and hold lanes, the step readouts, the bar lane with
// its lane chips, and the rows of page, pattern and operation chips. Built
// once into the frame in drawing order; the refreshes copy the selected
// track's current pattern, the selections and the transport into its views.
// The frame owns the views; the panel keeps plain pointers.
#pragma once

#include <array>
#include <vector>

#include "sdk/vstgui/ccontrol.h"
#include "sdk/vstgui/cframe.h"
#include "ui/editor/sequencer_display.h"

namespace zelk::vst3 {

class EditorCore;

namespace winui {
class BarLane;
class Caption;
class Chip;
class SwingKnob;
class ToggleLane;
}  // namespace winui

inline constexpr int kSceneChipCount = 8;
inline constexpr int kPatternChipCount = 8;

class SequencerPanel {
public:
    // Every view added to the frame in drawing order and listed in views;
    // the tagged controls report to listener. The bar lane starts with the
    // range of the lane selected then.
    void Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, int selectedLane,
               std::vector<VSTGUI::CView*>& views);
    // The frame let its views go.
    void Forget();
    bool Built() const { return valueLane_ != nullptr; }

    // The full refresh: lanes, readouts, chips, swing and texts of the
    // selected track's current pattern. chordPanelOpen lights the chord
    // memory chip as a non-empty output chord does.
    void Refresh(const EditorCore& core, bool chordPanelOpen);
    void RefreshStepViews(const EditorCore& core);
    void RefreshContentMarks(const EditorCore& core);
    void RefreshBeatIndicator(const EditorCore& core);
    void RefreshPlayhead(const EditorCore& core);
    void UpdateLaunchProgress(const EditorCore& core);
    void UpdateIndicatorLeds(const EditorCore& core);
    // The lanes in length mode while the mode is not 0; "Last A" lit for
    // mode 1, "Last L" for mode 2.
    void ShowLaneEditMode(int mode);

    winui::ToggleLane* GateLane() const { return gateLane_; }
    winui::ToggleLane* HoldLane() const { return holdLane_; }
    winui::BarLane* ValueLane() const { return valueLane_; }
    winui::SwingKnob* Swing() const { return swingKnob_; }
    winui::Caption* StepCaption(int i) const { return stepCaptions_[static_cast<std::size_t>(i)]; }
    winui::Chip* LaneChip(int row) const { return laneChips_[static_cast<std::size_t>(row)]; }
    winui::Chip* PageChip(int page) const { return pageChips_[static_cast<std::size_t>(page)]; }
    winui::Chip* SceneChip(int n) const { return sceneChips_[static_cast<std::size_t>(n)]; }
    winui::Chip* ResyncChip() const { return resyncChip_; }
    winui::Chip* LengthLaneChip() const { return lengthLaneChip_; }

private:
    void BuildTopRow(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, std::vector<VSTGUI::CView*>& views);
    void BuildLanes(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, int selectedLane,
                    std::vector<VSTGUI::CView*>& views);
    void BuildChipRows(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, std::vector<VSTGUI::CView*>& views);
    void RefreshLanes(const EditorCore& core);
    void RefreshLaneChips(const EditorCore& core);
    void RefreshSelectionChips(const EditorCore& core);
    void RefreshTexts(const EditorCore& core, bool chordPanelOpen);

    winui::Chip* resyncChip_ = nullptr;
    winui::SwingKnob* swingKnob_ = nullptr;
    std::array<winui::Chip*, kSceneChipCount> sceneChips_{};
    winui::Chip* launchResolutionChip_ = nullptr;
    winui::Chip* sceneCopyChip_ = nullptr;
    winui::Chip* sceneSwapChip_ = nullptr;
    winui::ToggleLane* gateLane_ = nullptr;
    winui::ToggleLane* holdLane_ = nullptr;
    std::array<winui::Caption*, kLanePageSteps> stepCaptions_{};
    winui::BarLane* valueLane_ = nullptr;
    std::array<winui::Chip*, kLaneChipTable.size()> laneChips_{};
    std::array<winui::Chip*, kLanePages> pageChips_{};
    winui::Chip* lengthAllChip_ = nullptr;
    winui::Chip* lengthLaneChip_ = nullptr;
    winui::Chip* stepLengthChip_ = nullptr;
    winui::Chip* directionChip_ = nullptr;
    std::array<winui::Chip*, kPatternChipCount> patternChips_{};
    winui::Chip* patternCopyChip_ = nullptr;
    winui::Chip* patternSwapChip_ = nullptr;
    winui::Chip* chordMemoryChip_ = nullptr;
};

}  // namespace zelk::vst3
