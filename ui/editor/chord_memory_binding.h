// The chord memory panel as the core's commands reach it: opened just
// above the sequencer panel's "Chord memory" control, kept inside the
// window, its changes and its own closing led to the core.
#pragma once

#include <functional>

#include "sdk/vstgui/cgeometry.h"
#include "ui/dialogs/chord_memory_model.h"
#include "ui/dialogs/chord_memory_panel.h"

namespace zelk::vst3 {

class EditorCore;

// The panel's box for an anchor rectangle, in the panel's view.
VSTGUI::CRect ChordMemoryBox(const VSTGUI::CRect& view, const VSTGUI::CRect& anchor, double scale);

class ChordMemoryBinding : public ChordMemoryView {
public:
    // The anchor answers the control's rectangle (a zero one without it).
    ChordMemoryBinding(winui::ChordMemoryPanel* panel, std::function<VSTGUI::CRect()> anchor);
    void Connect(EditorCore& core);

    bool IsOpen() const override;
    void Open(const ChordIntervals& intervals, std::int32_t colour) override;
    void Hide() override;

private:
    winui::ChordMemoryPanel* panel_;
    std::function<VSTGUI::CRect()> anchor_;
};

}  // namespace zelk::vst3
