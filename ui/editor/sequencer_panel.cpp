/*
 * Creates the sequencer panel's widgets, places them at fixed coordinates and keeps pointers to
 * those that are updated later. Each view goes through Builder, which hands it to the frame and
 * records it in the caller's list. Controls get the listener and a tag, and the tag is what the
 * edit dispatch later uses to find the action. The stored pointers are valid only while the frame
 * holds the views, so Forget has to follow when those go.
 */
#include "ui/editor/sequencer_panel.h"

#include <string>

#include "ui/editor/control_tags.h"
#include "ui/editor/frame_placing.h"
#include "ui/editor/sequencer_panel_styles.h"
#include "ui/widgets/bar_lane.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/swing_knob.h"
#include "ui/widgets/toggle_lane.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3 {

namespace {

using VSTGUI::CRect;
using winui::Chip;
using winui::UiPalette;
using winui::WidgetStyle;

constexpr double kPanelRadius = 8.0;
constexpr double kLaneLeft = 125.2;
constexpr double kLaneWidth = 879.2;
// A sixteenth of kLaneWidth (879.2 / 16 = 54.95), so chips placed by GridCell line up with the
// step cells; change the two together.
constexpr double kColumn = 54.95;
constexpr double kRowHeight = 20.0;
constexpr double kTopRowY = 342.6;
constexpr double kTopRowHeight = 26.4;
constexpr double kGateY = 404.2;
constexpr double kHoldY = 435.4;
constexpr double kCaptionY = 461.8;
constexpr double kValueLaneY = 477.8;
constexpr double kValueLaneHeight = 172.0;
// The step of 25.4857 less the chip height of 19.0857 leaves a gap of 6.4. The seventh chip ends
// at 6 * 25.4857 + 19.0857 = 172, level with the bottom of the bar lane.
constexpr double kLaneChipStep = 178.4 / 7;
constexpr double kLaneChipHeight = 19.0857;
constexpr double kPagesY = 675.4;
constexpr double kPatternsY = 714.6;
constexpr double kLabelX = 19.6;
// Label left plus label width is 125.2, exactly kLaneLeft, so the labels end where the lanes
// begin.
constexpr double kLabelWidth = 105.6;
constexpr double kTextSize = 9.6;
constexpr double kLabelSpacing = 0.6;
constexpr double kLaneScale = 0.8;
constexpr double kSwingScale = 0.8;

// A chip in column c of the step grid: one unit inside the column each side.
CRect GridCell(int c, double y) { return Box(kLaneLeft + 1.0 + kColumn * c, y, kColumn - 2.0, kRowHeight); }

// The column is an index for GridCell in the pages row, and the tags are those the edit dispatch
// treats as press-only actions.
struct OperationChip {
    const char* text;
    std::int32_t tag;
    int column;
};
// The pattern operations: momentary, not kept.
constexpr OperationChip kOperationChips[] = {
    {"x2", ControlTag::kDoublePattern, 10},   {"/2", ControlTag::kHalvePattern, 11},
    {"\u2191", ControlTag::kTransposeUp, 12}, {"\u2193", ControlTag::kTransposeDown, 13},
    {"\u2190", ControlTag::kShiftLeft, 14},   {"\u2192", ControlTag::kShiftRight, 15},
};

// Holds references to the frame and the caller's list, so it is meant to live only within one
// build method.
class Builder {
public:
    Builder(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, std::vector<VSTGUI::CView*>& views)
        : frame_(frame), listener_(listener), views_(views) {}

    // In VSTGUI the frame takes over the view's ownership with addView; the list and the returned
    // pointer merely refer to it. Returning the concrete type lets the caller store it without a
    // cast.
    template <class View>
    View* Add(View* view) {
        frame_.addView(view);
        views_.push_back(view);
        return view;
    }
    Chip* AddChip(const CRect& rect, std::int32_t tag, const std::string& text, const WidgetStyle& style, bool toggle) {
        return Add(new Chip(rect, listener_, tag, text, style, toggle));
    }
    void AddRowLabel(double y, double height, const char* text) {
        auto* label =
            new winui::Caption(Box(kLabelX, y, kLabelWidth, height), text, winui::MakeSemiboldFont(kTextSize).get(),
                               UiPalette::TextDim, kLabelSpacing, winui::kAlignLeft);
        // The label is plain text and should not take clicks.
        label->setMouseEnabled(false);
        Add(label);
    }
    VSTGUI::IControlListener* Listener() const { return listener_; }

private:
    VSTGUI::CFrame& frame_;
    VSTGUI::IControlListener* listener_;
    std::vector<VSTGUI::CView*>& views_;
};

}  // namespace

// The order matters because VSTGUI draws views in the order they were added. BuildLanes adds the
// background panel, which also lies behind the page and pattern rows, so BuildChipRows has to come
// after it.
void SequencerPanel::Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, int selectedLane,
                           std::vector<VSTGUI::CView*>& views) {
    BuildTopRow(frame, listener, views);
    BuildLanes(frame, listener, selectedLane, views);
    BuildChipRows(frame, listener, views);
}

void SequencerPanel::BuildTopRow(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener,
                                 std::vector<VSTGUI::CView*>& views) {
    Builder b(frame, listener, views);
    const SequencerChipStyles styles = MakeSequencerChipStyles();
    resyncChip_ =
        b.AddChip(Box(10, kTopRowY, 83.2, kTopRowHeight), ControlTag::kResync, "Resync", styles.resync, false);
    swingKnob_ = b.Add(new winui::SwingKnob(Box(99.6, 339.4, 51.2, 32.8), listener, ControlTag::kSwing, kSwingScale));
    // A chip 68.3 wide every 74.7 leaves a gap of 6.4, the same as between the chips to the right
    // of the scenes. The tag offset counts from 0 and the label from 1.
    for (int i = 0; i < kSceneChipCount; ++i) {
        sceneChips_[static_cast<std::size_t>(i)] =
            b.AddChip(Box(157.2 + 74.7 * i, kTopRowY, 68.3, kTopRowHeight), ControlTag::kSceneChip + i,
                      "Scene " + std::to_string(i + 1), styles.scene, true);
    }
    launchResolutionChip_ = b.AddChip(Box(754.8, kTopRowY, 105.6, kTopRowHeight), ControlTag::kLaunchResolution,
                                      "1 bar", styles.menu, false);
    sceneCopyChip_ =
        b.AddChip(Box(866.8, kTopRowY, 70.4, kTopRowHeight), ControlTag::kSceneCopy, "Copy", styles.alert, true);
    // Ends at 943.6 + 70.4 = 1014, flush with the right edge of the background panel (10 + 1004).
    sceneSwapChip_ =
        b.AddChip(Box(943.6, kTopRowY, 70.4, kTopRowHeight), ControlTag::kSceneSwap, "Swap", styles.alert, true);
}

void SequencerPanel::BuildLanes(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, int selectedLane,
                                std::vector<VSTGUI::CView*>& views) {
    Builder b(frame, listener, views);
    const SequencerChipStyles styles = MakeSequencerChipStyles();
    // Added before the other views of the lane area, or it would be drawn over them.
    b.Add(new winui::Panel(Box(10, 386.6, 1004, 357.6), kPanelRadius));
    b.AddRowLabel(kGateY, kRowHeight, "GATE");
    gateLane_ = b.Add(new winui::ToggleLane(Box(kLaneLeft, kGateY, kLaneWidth, kRowHeight), 2, UiPalette::Accent));
    b.AddRowLabel(kHoldY, kRowHeight, "HOLD/LEGATO");
    holdLane_ = b.Add(new winui::ToggleLane(Box(kLaneLeft, kHoldY, kLaneWidth, kRowHeight), 3, UiPalette::Accent));
    for (int i = 0; i < kLanePageSteps; ++i) {
        // Each caption is one column wide and centred, so it sits under its step cell. The text
        // starts empty.
        auto* caption =
            new winui::Caption(Box(kLaneLeft + kColumn * i, kCaptionY, kColumn, 11.2), "",
                               winui::MakeSemiboldFont(kTextSize).get(), UiPalette::TextDim, 0.0, winui::kAlignCentre);
        caption->setMouseEnabled(false);
        stepCaptions_[static_cast<std::size_t>(i)] = b.Add(caption);
    }
    // The bar lane is created with the range and style of the lane selected now, so a rebuilt
    // panel comes up matching the selection.
    const auto [minimum, maximum] = LaneValueRange(selectedLane);
    valueLane_ = b.Add(new winui::BarLane(Box(kLaneLeft, kValueLaneY, kLaneWidth, kValueLaneHeight), minimum, maximum,
                                          IsBipolarLane(selectedLane), IsDiscreteLane(selectedLane), UiPalette::Accent,
                                          kLaneScale));
    for (std::size_t i = 0; i < kLaneChipTable.size(); ++i) {
        const CRect rect =
            Box(kLabelX, kValueLaneY + kLaneChipStep * static_cast<double>(i), kLabelWidth, kLaneChipHeight);
        // The tag carries the row in kLaneChipTable, not the lane number; the lane has to be
        // looked up through the row.
        laneChips_[i] = b.AddChip(rect, ControlTag::kLaneChip + static_cast<std::int32_t>(i),
                                  std::string(kLaneChipTable[i].label), styles.lane, true);
    }
}

void SequencerPanel::BuildChipRows(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener,
                                   std::vector<VSTGUI::CView*>& views) {
    Builder b(frame, listener, views);
    const SequencerChipStyles styles = MakeSequencerChipStyles();
    b.AddRowLabel(kPagesY, kRowHeight, "PAGES");
    for (int j = 0; j < kLanePages; ++j) {
        pageChips_[static_cast<std::size_t>(j)] =
            b.AddChip(GridCell(j, kPagesY), ControlTag::kPageChip + j, std::to_string(j + 1), styles.grid, true);
    }
    // Column 4 stays free to set the page chips apart from the length modes.
    lengthAllChip_ = b.AddChip(GridCell(5, kPagesY), ControlTag::kLastA, "Last A", styles.grid, true);
    lengthLaneChip_ = b.AddChip(GridCell(6, kPagesY), ControlTag::kLastL, "Last L", styles.grid, true);
    stepLengthChip_ = b.AddChip(GridCell(7, kPagesY), ControlTag::kStepLength, "1/16", styles.grid, false);
    // Wider than one cell and centred over columns 8 and 9: both its middle and theirs lie at
    // 619.75.
    directionChip_ = b.AddChip(Box(577, kPagesY, 85.5, kRowHeight), ControlTag::kDirection, "->", styles.grid, false);
    // These chips get no member pointer, but they still enter the view list through Add.
    for (const OperationChip& op : kOperationChips)
        b.AddChip(GridCell(op.column, kPagesY), op.tag, op.text, styles.grid, false);

    b.AddRowLabel(kPatternsY, kRowHeight, "PATTERNS");
    // The edit dispatch subtracts kPatternChip from the tag to get the pattern index, so the tags
    // must run without gaps in chip order.
    for (int k = 0; k < kPatternChipCount; ++k) {
        patternChips_[static_cast<std::size_t>(k)] =
            b.AddChip(GridCell(k, kPatternsY), ControlTag::kPatternChip + k, std::to_string(k + 1), styles.grid, true);
    }
    patternCopyChip_ = b.AddChip(GridCell(10, kPatternsY), ControlTag::kPatternCopy, "Copy", styles.alert, true);
    patternSwapChip_ = b.AddChip(GridCell(11, kPatternsY), ControlTag::kPatternSwap, "Swap", styles.alert, true);
    b.AddChip(GridCell(12, kPatternsY), ControlTag::kClearPattern, "Clear", styles.grid, false);
    // Covers columns 14 and 15 with the usual one-unit margins: it starts at GridCell's left edge
    // for column 14, 895.5, and is 2 * 54.95 - 2 = 107.9 wide.
    chordMemoryChip_ = b.AddChip(Box(895.5, kPatternsY, 107.9, kRowHeight), ControlTag::kChordMemory, "Chord memory",
                                 styles.grid, true);
}

// Assigning a fresh panel resets every stored pointer without deleting a view, as the views belong
// to the frame. Without this, later calls would reach views that are gone.
void SequencerPanel::Forget() { *this = SequencerPanel{}; }

// Either mode puts all three lanes into length clicks, since the click may land on any of them;
// the mode only decides which of the two chips lights up. Does nothing before the panel is built.
void SequencerPanel::ShowLaneEditMode(int mode) {
    if (!Built()) return;
    gateLane_->setLengthMode(mode != 0);
    holdLane_->setLengthMode(mode != 0);
    valueLane_->setLengthMode(mode != 0);
    lengthAllChip_->setValue(mode == 1 ? 1.0f : 0.0f);
    // In VSTGUI setValue only stores the value and does not notify the listener, so lighting a
    // chip does not toggle the mode again; the redraw has to be requested separately.
    lengthAllChip_->invalid();
    lengthLaneChip_->setValue(mode == 2 ? 1.0f : 0.0f);
    lengthLaneChip_->invalid();
}

}  // namespace zelk::vst3
