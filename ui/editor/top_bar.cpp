/*
 * Creates the top bar's views once and then only updates them. Build adds them to the frame in
 * drawing order and keeps plain pointers to those that change later; Refresh copies the document's
 * values into them, while the smaller methods switch a single indicator. Each update checks for
 * null, so calls before Build or after Forget do nothing. Hiding the step-record chip leaves a
 * gap, which Layout closes by moving the views to its left.
 */
#include "ui/editor/top_bar.h"

#include <utility>

#include "ui/editor/control_tags.h"
#include "ui/editor/frame_placing.h"
#include "ui/editor/text_label_maker.h"
#include "ui/editor/value_control_factory.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/click_hotspot.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/last_changed_label.h"
#include "ui/widgets/mini_knob.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/text_button.h"
#include "ui/widgets/top_bar_chip.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3 {
namespace {

using VSTGUI::CRect;
using winui::TopBarChip;
using winui::UiPalette;

constexpr double kLogoSpacing = 11.0;
constexpr double kSequencerOffTextAlpha = 0.6;
constexpr VSTGUI::CColor kSoloChipText{0x13, 0x14, 0x17, 0xff};

// Where the five moving views sit while the sequencer is shown.
const CRect kMasterKnobPlace = Box(510, 17, 16, 16);
const CRect kUndoPlace = Box(546, 11, 32, 28);
const CRect kRedoPlace = Box(588, 11, 32, 28);
// Ends at 374 + 116 = 490, the same right edge as the solo chip's 458 + 32, so the two overlap
// when both are shown. The learn chip is added later and is drawn on top.
const CRect kLearnPlace = Box(374, 11, 116, 28);
const CRect kSoloPlace = Box(458, 11, 32, 28);

TopBarChip* AddChip(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, const CRect& rect, std::int32_t tag,
                    const char* text, std::int32_t icon) {
    return Add(frame, new TopBarChip(rect, listener, tag, text, icon));
}

// Redrawn where it was and where it goes; an unchanged view is left alone.
void Place(VSTGUI::CView* view, CRect rect, double shift) {
    if (view == nullptr) return;
    rect.offset(shift, 0);
    // Compares with the shifted place, so a repeated layout with the same sequencer state causes
    // no redraw.
    if (view->getViewSize() == rect) return;
    view->invalid();
    view->setViewSize(rect);
    // VSTGUI keeps the mouse area apart from the view size; without this line clicks would still
    // be taken at the old place.
    view->setMouseableArea(rect);
    view->invalid();
}

// Marked for redraw on both sides of the change, so the area is repainted whether the view is
// appearing or going away.
void ShowView(VSTGUI::CView* view, bool shown) {
    if (view == nullptr || view->isVisible() == shown) return;
    view->invalid();
    view->setVisible(shown);
    view->invalid();
}

}  // namespace

void TopBar::Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, std::function<void()> onLogoClicked) {
    Add(frame, MakeTextLabel(Box(6, 0, 114, 8), "win45", winui::MakeTitleFont(6).get(), UiPalette::TextTitle,
                             VSTGUI::kLeftText));
    auto* logo = new winui::Caption(Box(18, 2, 95, 40), "zelk", winui::MakeBoldFont(32).get(), UiPalette::TextBright,
                                    kLogoSpacing, winui::kAlignLeft);
    // The caption only draws; the hotspot added over it takes the clicks.
    logo->setMouseEnabled(false);
    Add(frame, logo);
    auto* logoHotspot = Add(frame, new winui::ClickHotspot(Box(17, 5, 95, 40)));
    logoHotspot->onClick = std::move(onLogoClicked);
    statusLabel_ = Add(frame, new winui::LastChangedLabel(Box(20, 35, 210, 14)));
    // The status line overlaps the lower part of the logo hotspot and lies above it, so it must
    // let clicks through there.
    statusLabel_->setMouseEnabled(false);

    followChip_ = AddChip(frame, listener, Box(128, 11, 36, 28), ControlTag::kFollowSlot, "", winui::kIconKeyboard);
    followChip_->setAlert(true);
    // Reaches to about x 490, so the solo and learn chips, added after it, cover its right end
    // while they are shown.
    titleButton_ = Add(frame, new winui::TextButton(Box(185.34, 11, 305, 28), listener, ControlTag::kPresetNameButton));
    titleButton_->setFont(winui::MakeSemiboldFont(12).get());
    titleButton_->setColors(UiPalette::TextDim, UiPalette::TextBright);
    titleButton_->setHoriAlign(VSTGUI::kLeftText);
    sizeLabel_ = Add(frame, MakeTextLabel(Box(185.34, 35, 210, 14), "", winui::MakeSemiboldFont(8).get(),
                                          UiPalette::StatusText, VSTGUI::kLeftText));
    // The cast is unchecked: the factory has to make a MiniKnob for this tag. It may also return
    // null, in which case the bar has no knob and later updates skip it.
    masterKnob_ =
        static_cast<winui::MiniKnob*>(MakeValueControl(ControlTag::kMasterVolume, kMasterKnobPlace, listener));
    if (masterKnob_ != nullptr) Add(frame, masterKnob_);

    undoChip_ = AddChip(frame, listener, kUndoPlace, ControlTag::kUndo, "", winui::kIconUndo);
    // Undo and redo start dimmed and stay so until RefreshUndoButtons reports a step to go to.
    undoChip_->setDimmed(true);
    redoChip_ = AddChip(frame, listener, kRedoPlace, ControlTag::kRedo, "", winui::kIconRedo);
    redoChip_->setDimmed(true);
    soloChip_ = AddChip(frame, listener, kSoloPlace, ControlTag::kAllSoloOff, "S", winui::kIconNone);
    soloChip_->setColors(UiPalette::SoloYellow, kSoloChipText);
    // Lit for good: the chip's visibility alone tells whether a slot is soloed. The learn chip
    // below works the same way.
    soloChip_->setOn(true);
    soloChip_->setVisible(false);
    learnChip_ = AddChip(frame, listener, kLearnPlace, ControlTag::kExitMidiLearn, "Exit MIDI Learn", winui::kIconNone);
    learnChip_->setAlert(true);
    learnChip_->setOn(true);
    learnChip_->setVisible(false);
    stepRecordChip_ = AddChip(frame, listener, Box(630, 11, 60, 28), ControlTag::kStepRecord, "Rec", winui::kIconDot);
    stepRecordChip_->setAlert(true);
    sequencerChip_ =
        AddChip(frame, listener, Box(700, 11, 88, 28), ControlTag::kSequencer, "Sequencer", winui::kIconNone);
    // No pointer is kept for this chip or the next, as nothing here changes them after they are
    // built.
    AddChip(frame, listener, Box(798, 11, 88, 28), ControlTag::kPresetsLoad, "Presets", winui::kIconNone);
    AddChip(frame, listener, Box(896, 11, 76, 28), ControlTag::kPresetsSave, "Save", winui::kIconFloppy);
    menuChip_ = AddChip(frame, listener, Box(982, 11, 32, 28), ControlTag::kMainMenu, "", winui::kIconBars);
}

void TopBar::Refresh(const TopBarContent& content) {
    if (titleButton_ != nullptr) titleButton_->setText(content.presetName);
    if (sizeLabel_ != nullptr) sizeLabel_->setText(content.sizeText);
    if (sequencerChip_ != nullptr) {
        sequencerChip_->setOn(content.sequencerOn);
        sequencerChip_->setTextColor(
            content.sequencerOn ? UiPalette::Accent : winui::ScaleAlpha(UiPalette::TextDim, kSequencerOffTextAlpha));
    }
    if (masterKnob_ != nullptr) {
        // The 0..1000 value goes in unscaled. VSTGUI's plain setValue neither reports to the
        // listener nor redraws, hence the invalid call that follows.
        masterKnob_->setValue(static_cast<float>(content.masterKnobValue));
        masterKnob_->invalid();
    }
    RefreshSoloIndicator(content.anySlotSoloed);
    if (stepRecordChip_ != nullptr) {
        stepRecordChip_->invalid();
        // Steps can only be recorded with the sequencer in use, so the chip is shown and hidden
        // with it; Layout at the end has to get the same flag.
        ShowView(stepRecordChip_, content.sequencerOn);
    }
    Layout(content.sequencerOn);
}

void TopBar::Layout(bool sequencerOn) {
    // With the shift of 70 the redo chip's right edge goes from 620 to 690, which keeps the gap of
    // 10 it had before the step-record chip, now before the sequencer chip at 700. Places are
    // computed from the constants, not from the current position, so repeated calls do not add up.
    const double shift = sequencerOn ? 0.0 : kTopBarShiftWithoutSequencer;
    Place(masterKnob_, kMasterKnobPlace, shift);
    Place(undoChip_, kUndoPlace, shift);
    Place(redoChip_, kRedoPlace, shift);
    Place(learnChip_, kLearnPlace, shift);
    Place(soloChip_, kSoloPlace, shift);
}

void TopBar::RefreshSoloIndicator(bool anySlotSoloed) { ShowView(soloChip_, anySlotSoloed); }

void TopBar::ShowLearnChip(bool learning) { ShowView(learnChip_, learning); }

void TopBar::RefreshUndoButtons(bool canUndo, bool canRedo) {
    if (undoChip_ != nullptr) undoChip_->setDimmed(!canUndo);
    if (redoChip_ != nullptr) redoChip_->setDimmed(!canRedo);
}

void TopBar::ShowFollowSlot(bool on) {
    if (followChip_ != nullptr) followChip_->setOn(on);
}

// Sets only the lit state, which is separate from visibility: a chip hidden with the sequencer
// keeps it for when it is shown again.
void TopBar::ShowStepRecord(bool on) {
    if (stepRecordChip_ != nullptr) stepRecordChip_->setOn(on);
}

}  // namespace zelk::vst3
