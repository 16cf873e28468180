/*
 * Creates the editor's child views in the frame and passes later updates on to them. Build fixes
 * the layout in frame coordinates and hands on the listener and callbacks; the Show, Sync and Set
 * calls then forward to the part concerned. The frame owns the views, so Forget has to run when
 * the frame drops them, before another update uses the stored pointers.
 */
#include "ui/editor/editor_window.h"

#include <utility>

#include "ui/editor/frame_placing.h"
#include "ui/widgets/group_label.h"
#include "ui/widgets/last_changed_label.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/rec_meter.h"
#include "ui/widgets/rule.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3 {
namespace {

using VSTGUI::CRect;
using winui::UiPalette;

constexpr double kPanelRadius = 8.0;

struct GroupLabelPlace {
    const char* text;
    double x;
    double width;
};
constexpr GroupLabelPlace kGroupLabels[] = {
    {"MIDI", 28.59, 100},    {"TUNE", 182, 186.33}, {"LFO", 399.34, 139},
    {"FILTER", 569.38, 139}, {"SHAPE", 739.39, 86}, {"OUTPUT", 856.41, 139},
};
constexpr double kColumnDividers[] = {161.95, 438.16, 698.59};

}  // namespace

// Views added later are drawn over earlier ones, so the order of these calls is the stacking
// order. BuildScenes must follow BuildSequencerPanel, which clears sequencerPanelViews_ before
// refilling it.
void EditorWindow::Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, WindowCallbacks callbacks,
                         int selectedLane) {
    topBar_.Build(frame, listener, std::move(callbacks.logoClicked));
    BuildSamplerPanel(frame, listener, std::move(callbacks.mutePaint));
    learnOverlays_.BuildSampler(frame);
    BuildSequencerPanel(frame, listener, selectedLane);
    learnOverlays_.BuildScenes(frame, sequencerPanelViews_);
}

void EditorWindow::BuildSamplerPanel(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener,
                                     SlotColumns::MutePaint mutePaint) {
    Add(frame, new winui::Panel(Box(10, 49.98, 1004, 275.02), kPanelRadius));
    // The rule sits one unit inside the panel on both sides: the panel spans x 10 to 1014, the
    // rule 11 to 1013.
    Add(frame, new winui::Rule(Box(11, 228, 1002, 1), UiPalette::Hairline));
    for (double x : kColumnDividers) Add(frame, new winui::Rule(Box(x, 72.98, 1, 132.02), UiPalette::Hairline));
    // Box takes x, y, width and height, while CRect takes left, top, right and bottom. The three
    // inner rectangles fit within the meter's own 114.86 by 43.77 size.
    recMeter_ = Add(
        frame, new winui::RecMeter(Box(28.59, 72.98, 114.86, 43.77), CRect(9.8, 6.6, 105.07, 15.6),
                                   CRect(9.8, 17.52, 105.07, 23.92), CRect(10.6, 28.79, 104.27, 34.38), 11.33, 13.72));
    samplerPanel_.BuildInputSection(frame, listener);
    slotColumns_.Build(frame, listener, std::move(mutePaint));
    samplerPanel_.BuildSampleSection(frame, listener);
    for (const GroupLabelPlace& g : kGroupLabels) Add(frame, new winui::GroupLabel(Box(g.x, 236, g.width, 9), g.text));
    samplerPanel_.BuildSettingsRows(frame, listener);
}

void EditorWindow::BuildSequencerPanel(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, int selectedLane) {
    sequencerPanelViews_.clear();
    sequencerPanel_.Build(frame, listener, selectedLane, sequencerPanelViews_);
}

void EditorWindow::Forget() {
    topBar_.Forget();
    recMeter_ = nullptr;
    slotColumns_.Forget();
    sequencerPanelViews_.clear();
    samplerPanel_.Forget();
    sequencerPanel_.Forget();
    learnOverlays_.Forget();
}

void EditorWindow::SyncSamplerPanel(const PresetRecord& preset, int slot, const std::string& sampleName) {
    if (slot < 0 || slot >= kWindowSlotCount) return;
    slotColumns_.Sync(preset, slot);
    samplerPanel_.Sync(preset, slot, sampleName);
}

void EditorWindow::ShowInputLevel(double levelDb, bool inputOn) {
    if (recMeter_ != nullptr) recMeter_->setLevel(levelDb, inputOn);
}

void EditorWindow::ShowSlotActivity(std::int32_t bits) { slotColumns_.ShowActivity(bits); }

void EditorWindow::SetStatusTexts(const std::string& name, const std::string& value) {
    // Without a label the texts are dropped, not kept for a later Build.
    if (winui::LastChangedLabel* label = topBar_.StatusLabel()) label->setTexts(name, value);
}

void EditorWindow::ClearStatus() {
    if (winui::LastChangedLabel* label = topBar_.StatusLabel()) label->clear();
}

void EditorWindow::ShowSequencerPanel(bool shown) {
    for (VSTGUI::CView* view : sequencerPanelViews_) {
        if (view->isVisible() == shown) continue;
        // Marked dirty before the flag changes, so that a view being hidden still has its area
        // repainted. Views already in the wanted state are skipped above.
        view->invalid();
        view->setVisible(shown);
    }
}

}  // namespace zelk::vst3
