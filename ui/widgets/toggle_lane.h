// A sequencer lane of sixteen cells that cycle through a few states on a
// click (off, on, and for three states an arch-marked third); a drag paints
// the state the first click chose into further cells. It shows one page of
// a lane and reports each change through its callbacks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/cview.h"
#include "ui/widgets/lane_grid.h"

namespace zelk::vst3::winui {

class ToggleLane : public VSTGUI::CView {
public:
    // Fewer than two states become two.
    ToggleLane(const VSTGUI::CRect& rect, std::int32_t stateCount, const VSTGUI::CColor& colour);

    // (cell 0..15, new value) after a change by the mouse.
    std::function<void(int, int)> stepCallback;
    // The clicked cell 0..15 in length mode.
    std::function<void(int)> lengthCallback;

    // values[start .. start + 15], 0 past count, each clamped to the states.
    void setValues(const std::int32_t* values, int count, int start);
    void setActiveSteps(std::int32_t n);
    void setPlayStep(std::int32_t step);
    void setColor(const VSTGUI::CColor& colour);
    // Stored without a redraw: it changes only what a click does.
    void setLengthMode(bool on) { lengthMode_ = on; }

    std::int32_t value(int cell) const { return values_[static_cast<std::size_t>(cell)]; }
    std::int32_t stateCount() const { return stateCount_; }
    std::int32_t activeSteps() const { return activeSteps_; }
    std::int32_t playStep() const { return playStep_; }
    bool isPainting() const { return painting_; }
    bool isLengthMode() const { return lengthMode_; }
    const VSTGUI::CColor& color() const { return colour_; }

    // Cell i's column, full height, not inset.
    VSTGUI::CRect cellRect(int i) const;
    // The active cell under the point, or -1.
    int stepAt(const VSTGUI::CPoint& where) const;

    VSTGUI::CBaseObject* newCopy() const override { return new ToggleLane(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
    void paintStep(int i);
    void drawCell(VSTGUI::CDrawContext* context, int i) const;
    void drawTieGlyph(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect) const;

    std::array<std::int32_t, kLaneCells> values_{};
    std::int32_t stateCount_;
    std::int32_t activeSteps_ = kLaneCells;
    std::int32_t playStep_ = -1;
    bool painting_ = false;
    bool lengthMode_ = false;
    std::int32_t paintValue_ = 0;
    VSTGUI::CColor colour_;
};

}  // namespace zelk::vst3::winui
