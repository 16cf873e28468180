#include "ui/editor/editor_window.h"

#include "ui/widgets/caption.h"
#include "ui/widgets/group_label.h"
#include "ui/widgets/last_changed_label.h"
#include "ui/widgets/led.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/rec_meter.h"
#include "ui/widgets/rule.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3 {
namespace {

using VSTGUI::CColor;
using VSTGUI::CRect;
using winui::UiPalette;

// Layout is given as x, y, width, height in the unzoomed window.
CRect Box(double x, double y, double w, double h) { return CRect(x, y, x + w, y + h); }
double SlotColumnX(int slot) { return 185.34 + 39.985 * slot; }

constexpr double kPanelRadius = 8.0;
constexpr CColor kLogoColour{0xD0, 0xD0, 0xD3, 0xFF};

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

template <class View>
View* Add(VSTGUI::CFrame& frame, View* view) {
    frame.addView(view);
    return view;
}

}  // namespace

void EditorWindow::Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, int selectedLane) {
    BuildTopBar(frame);
    BuildSamplerPanel(frame, listener);
    learnOverlays_.BuildSampler(frame);
    BuildSequencerPanel(frame, listener, selectedLane);
    learnOverlays_.BuildScenes(frame, sequencerPanelViews_);
}

void EditorWindow::BuildTopBar(VSTGUI::CFrame& frame) {
    auto* logo = new winui::Caption(Box(18, 2, 95, 40), "zelk", winui::MakeBoldFont(32).get(), kLogoColour, 11.0,
                                    winui::kAlignLeft);
    logo->setMouseEnabled(false);
    Add(frame, logo);
    statusLabel_ = Add(frame, new winui::LastChangedLabel(Box(20, 35, 210, 14)));
    statusLabel_->setMouseEnabled(false);
}

void EditorWindow::BuildSamplerPanel(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener) {
    Add(frame, new winui::Panel(Box(10, 49.98, 1004, 275.02), kPanelRadius));
    Add(frame, new winui::Rule(Box(11, 228, 1002, 1), UiPalette::Hairline));
    for (double x : kColumnDividers) Add(frame, new winui::Rule(Box(x, 72.98, 1, 132.02), UiPalette::Hairline));
    recMeter_ = Add(
        frame, new winui::RecMeter(Box(28.59, 72.98, 114.86, 43.77), CRect(9.8, 6.6, 105.07, 15.6),
                                   CRect(9.8, 17.52, 105.07, 23.92), CRect(10.6, 28.79, 104.27, 34.38), 11.33, 13.72));
    samplerPanel_.BuildInputSection(frame, listener);
    for (int i = 0; i < kWindowSlotCount; ++i) {
        const double x = SlotColumnX(i);
        const auto s = static_cast<std::size_t>(i);
        selectLeds_[s] = Add(frame, new winui::Led(Box(x + 7.19, 72.98, 16, 4)));
        activityRules_[s] = Add(frame, new winui::Rule(Box(x + 7.19, 112.78, 16, 4), UiPalette::SamplerRule));
        activityRules_[s]->setVisible(false);
        recordLeds_[s] = Add(frame, new winui::Led(Box(x + 7.19, 126.37, 16, 4)));
    }
    samplerPanel_.BuildSampleSection(frame, listener);
    for (const GroupLabelPlace& g : kGroupLabels) Add(frame, new winui::GroupLabel(Box(g.x, 236, g.width, 9), g.text));
    samplerPanel_.BuildSettingsRows(frame, listener);
}

void EditorWindow::BuildSequencerPanel(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, int selectedLane) {
    sequencerPanelViews_.clear();
    sequencerPanel_.Build(frame, listener, selectedLane, sequencerPanelViews_);
}

void EditorWindow::Forget() {
    statusLabel_ = nullptr;
    recMeter_ = nullptr;
    selectLeds_.fill(nullptr);
    activityRules_.fill(nullptr);
    recordLeds_.fill(nullptr);
    sequencerPanelViews_.clear();
    samplerPanel_.Forget();
    sequencerPanel_.Forget();
    learnOverlays_.Forget();
}

void EditorWindow::SyncSamplerPanel(const PresetRecord& preset, int slot, const std::string& sampleName) {
    if (slot < 0 || slot >= kWindowSlotCount) return;
    for (int i = 0; i < kWindowSlotCount; ++i) {
        if (winui::Led* led = selectLeds_[static_cast<std::size_t>(i)]) led->setOn(i == slot);
    }
    samplerPanel_.Sync(preset, slot, sampleName);
}

void EditorWindow::ShowInputLevel(double levelDb, bool inputOn) {
    if (recMeter_ != nullptr) recMeter_->setLevel(levelDb, inputOn);
}

void EditorWindow::ShowSlotActivity(std::int32_t bits) {
    for (int i = 0; i < kWindowSlotCount; ++i) {
        winui::Rule* rule = activityRules_[static_cast<std::size_t>(i)];
        const bool sounding = (bits & (1 << i)) != 0;
        if (rule == nullptr || rule->isVisible() == sounding) continue;
        rule->setVisible(sounding);
        rule->invalid();
    }
}

void EditorWindow::SetStatusTexts(const std::string& name, const std::string& value) {
    if (statusLabel_ != nullptr) statusLabel_->setTexts(name, value);
}

void EditorWindow::ClearStatus() {
    if (statusLabel_ != nullptr) statusLabel_->clear();
}

void EditorWindow::ShowSequencerPanel(bool shown) {
    for (VSTGUI::CView* view : sequencerPanelViews_) {
        if (view->isVisible() == shown) continue;
        view->invalid();
        view->setVisible(shown);
    }
}

}  // namespace zelk::vst3
