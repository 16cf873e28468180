// A sequencer lane of sixteen vertical bars, each a step value between a
// minimum and a maximum: growing from the bottom, from a centre line
// (bipolar) or as a block in one row per value (discrete, with row labels).
// A click or drag sets the value under the mouse; a second and a third
// click on one bar within 400 ms report a double and a triple click.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/cview.h"
#include "ui/widgets/lane_grid.h"

namespace zelk::vst3::winui {

inline constexpr double kLaneMultiClickMs = 400.0;

class BarLane : public VSTGUI::CView {
public:
    // A scale of 0 or less becomes 1.
    BarLane(const VSTGUI::CRect& rect, std::int32_t minimum, std::int32_t maximum, bool bipolar, bool discrete,
            const VSTGUI::CColor& colour, double scale);

    // (bar 0..15, new value) after a change by the mouse.
    std::function<void(int, int)> stepCallback;
    // The clicked bar 0..15 in length mode.
    std::function<void(int)> lengthCallback;
    // The second click on one bar within 400 ms of the first.
    std::function<void(int)> doubleClickCallback;
    // The third such click; the count then starts again.
    std::function<void()> tripleClickCallback;
    // What the multi-click detection reads; the steady clock when empty.
    LaneClock clock;

    // values[start .. start + 15], the minimum past count, each clamped.
    void setValues(const std::int32_t* values, int count, int start);
    void setActiveSteps(std::int32_t n);
    void setPlayStep(std::int32_t step);
    void setColor(const VSTGUI::CColor& colour);
    // The stored values are clamped by the next setValues, not here.
    void setRange(std::int32_t minimum, std::int32_t maximum, bool bipolar, bool discrete);
    // One label per value row, the minimum's first.
    void setLabels(const std::vector<std::string>& labels);
    // Stored without a redraw: it changes only what a click does.
    void setLengthMode(bool on) { lengthMode_ = on; }

    std::int32_t value(int bar) const { return values_[static_cast<std::size_t>(bar)]; }
    std::int32_t minimum() const { return minimum_; }
    std::int32_t maximum() const { return maximum_; }
    const std::vector<std::string>& labels() const { return labels_; }
    std::int32_t activeSteps() const { return activeSteps_; }
    std::int32_t playStep() const { return playStep_; }
    bool isLengthMode() const { return lengthMode_; }
    std::int32_t clickCount() const { return clickCount_; }
    const VSTGUI::CColor& color() const { return colour_; }
    double scale() const { return scale_; }
    std::int32_t rowCount() const { return maximum_ - minimum_ + 1; }

    // Bar i's column inset by 2 x scale on every side.
    VSTGUI::CRect cellRect(int i) const;

    VSTGUI::CBaseObject* newCopy() const override { return new BarLane(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
    void valueFromPoint(const VSTGUI::CPoint& where);
    double NowMs() const;
    void drawGridLines(VSTGUI::CDrawContext* context, const VSTGUI::CRect& cell) const;
    void drawLabels(VSTGUI::CDrawContext* context, const VSTGUI::CRect& cell) const;
    void drawBar(VSTGUI::CDrawContext* context, const VSTGUI::CRect& cell, std::int32_t value) const;
    // The bar's rectangle in its cell, possibly empty.
    VSTGUI::CRect barRect(const VSTGUI::CRect& cell, std::int32_t value) const;

    std::array<std::int32_t, kLaneCells> values_{};
    std::vector<std::string> labels_;
    std::int32_t activeSteps_ = kLaneCells;
    std::int32_t playStep_ = -1;
    std::int32_t minimum_;
    std::int32_t maximum_;
    bool bipolar_;
    bool discrete_;
    bool lengthMode_ = false;
    std::int32_t clickCount_ = 0;
    std::int32_t lastClickedStep_ = -1;
    double lastClickMs_ = 0.0;
    VSTGUI::CColor colour_;
    double scale_;
};

}  // namespace zelk::vst3::winui
