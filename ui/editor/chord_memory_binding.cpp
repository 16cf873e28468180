/*
 * Connects the chord memory panel with the editor core in both directions. Connect leads the
 * panel's changes and closing to the core; Open fills the panel, places its box by the anchor and
 * only then shows it.
 */
#include "ui/editor/chord_memory_binding.h"

#include <algorithm>
#include <utility>

#include "ui/editor/chord_memory.h"
#include "ui/editor/editor_core.h"
#include "ui/widgets/draw_helpers.h"

namespace zelk::vst3 {

namespace {

constexpr double kBoxWidth = 285.0;
constexpr double kBoxHeight = 260.0;
constexpr double kWindowMargin = 16.0;
constexpr double kAnchorGap = 6.0;

}  // namespace

VSTGUI::CRect ChordMemoryBox(const VSTGUI::CRect& view, const VSTGUI::CRect& anchor, double scale) {
    const double width = kBoxWidth * scale;
    const double height = kBoxHeight * scale;
    const double margin = kWindowMargin * scale;
    double left = std::min(anchor.left, view.right - margin - width);
    // Applied after the right limit, so the left margin wins in a narrow window. At scale 1, with
    // a view from 0 to 1000 and an anchor at 900, left becomes 699.
    left = std::max(left, view.left + margin);
    // An anchor top of 500 gives 234; one of 200 would give -66 and is held at 16.
    const double top = std::max(anchor.top - height - kAnchorGap * scale, view.top + margin);
    return VSTGUI::CRect(left, top, left + width, top + height);
}

ChordMemoryBinding::ChordMemoryBinding(winui::ChordMemoryPanel* panel, std::function<VSTGUI::CRect()> anchor)
    : panel_(panel), anchor_(std::move(anchor)) {}

void ChordMemoryBinding::Connect(EditorCore& core) {
    // The callbacks keep this pointer, so the core must outlive their use.
    EditorCore* owner = &core;
    panel_->onChange = [owner](const std::array<std::int32_t, 4>& intervals) { SetChordNotes(*owner, intervals); };
    panel_->onClose = [owner] { owner->Views().RefreshSequencerPanel(); };
}

bool ChordMemoryBinding::IsOpen() const { return panel_->isOpen(); }

void ChordMemoryBinding::Open(const ChordIntervals& intervals, std::int32_t colour) {
    panel_->setColor(winui::RgbColor(colour));
    panel_->intervals = intervals;
    // Asked for on each opening, so the box follows a control that has moved.
    const VSTGUI::CRect anchor = anchor_ ? anchor_() : VSTGUI::CRect();
    panel_->box = ChordMemoryBox(panel_->getViewSize(), anchor, panel_->scale);
    panel_->open = true;
    panel_->setVisible(true);
    panel_->setMouseEnabled(true);
    panel_->invalid();
}

void ChordMemoryBinding::Hide() { panel_->hide(); }

}  // namespace zelk::vst3
