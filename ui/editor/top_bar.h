// The window's top bar: the logo and its zoom hotspot, the status line, the
// follow-slot chip, the preset name and size, the master volume knob, undo
// and redo, the solo and MIDI-learn indicators, and the step-record,
// sequencer, presets, save and menu chips. Built once into the frame in
// drawing order; Refresh keeps it in step with what the editor shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/vstgui/ccontrol.h"
#include "sdk/vstgui/cframe.h"

namespace VSTGUI {
class CTextLabel;
}

namespace zelk::vst3 {

namespace winui {
class ClickHotspot;
class LastChangedLabel;
class MiniKnob;
class TextButton;
class TopBarChip;
}  // namespace winui

// What the top bar shows of the document and the editor.
struct TopBarContent {
    std::string presetName;
    std::string sizeText;
    bool sequencerOn = true;
    std::int32_t masterKnobValue = 0;  // 0..1000
    bool anySlotSoloed = false;
};

// How far the views left of the step-record chip move right while the
// sequencer, and with it that chip, is hidden.
inline constexpr double kTopBarShiftWithoutSequencer = 70.0;

class TopBar {
public:
    // The controls report to listener; a click on the logo calls onLogoClicked.
    void Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, std::function<void()> onLogoClicked);
    // The frame let its views go.
    void Forget() { *this = TopBar{}; }

    void Refresh(const TopBarContent& content);
    // The five views that follow the step-record chip's place.
    void Layout(bool sequencerOn);
    void RefreshSoloIndicator(bool anySlotSoloed);
    // The "Exit MIDI Learn" chip, shown while learning.
    void ShowLearnChip(bool learning);
    void RefreshUndoButtons(bool canUndo, bool canRedo);
    void ShowFollowSlot(bool on);
    void ShowStepRecord(bool on);

    winui::LastChangedLabel* StatusLabel() const { return statusLabel_; }
    winui::TextButton* TitleButton() const { return titleButton_; }
    winui::MiniKnob* MasterKnob() const { return masterKnob_; }
    winui::TopBarChip* FollowChip() const { return followChip_; }
    winui::TopBarChip* UndoChip() const { return undoChip_; }
    winui::TopBarChip* RedoChip() const { return redoChip_; }
    winui::TopBarChip* SoloChip() const { return soloChip_; }
    winui::TopBarChip* LearnChip() const { return learnChip_; }
    winui::TopBarChip* StepRecordChip() const { return stepRecordChip_; }
    winui::TopBarChip* SequencerChip() const { return sequencerChip_; }
    winui::TopBarChip* MenuChip() const { return menuChip_; }

private:
    winui::LastChangedLabel* statusLabel_ = nullptr;
    winui::TopBarChip* followChip_ = nullptr;
    winui::TextButton* titleButton_ = nullptr;
    VSTGUI::CTextLabel* sizeLabel_ = nullptr;
    winui::MiniKnob* masterKnob_ = nullptr;
    winui::TopBarChip* undoChip_ = nullptr;
    winui::TopBarChip* redoChip_ = nullptr;
    winui::TopBarChip* soloChip_ = nullptr;
    winui::TopBarChip* learnChip_ = nullptr;
    winui::TopBarChip* stepRecordChip_ = nullptr;
    winui::TopBarChip* sequencerChip_ = nullptr;
    winui::TopBarChip* menuChip_ = nullptr;
};

}  // namespace zelk::vst3
