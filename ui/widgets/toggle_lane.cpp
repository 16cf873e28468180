/*
 * Holds one small state number per step and lets the mouse cycle or paint them. A press picks the
 * next state of the cell under it, and the drag then writes that same state into each cell it
 * meets, reporting every real change through stepCallback. In length mode, with a lengthCallback
 * set, a press reports a column instead and starts no painting. Values set from code redraw
 * without any callback, so an owner can push its data in without hearing it back.
 */
#include "ui/widgets/toggle_lane.h"

#include <algorithm>

#include "sdk/vstgui/cdrawcontext.h"
#include "sdk/vstgui/cgraphicspath.h"
#include "ui/widgets/draw_helpers.h"

namespace zelk::vst3::winui {

using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr double kDotInset = 2.0;
constexpr double kOutlineInset = 2.5;
constexpr double kOutlineRadius = 2.0;
constexpr double kSetOutline = 0.5;
constexpr double kEmptyOutline = 0.2;
constexpr float kPastLengthOpacity = 0.1f;
constexpr std::int32_t kArchState = 2;

}  // namespace

// At least two states, so that the clamp range stays valid and a click on a cell has another state
// to go to.
ToggleLane::ToggleLane(const CRect& rect, std::int32_t stateCount, const VSTGUI::CColor& colour)
    : CView(rect), stateCount_(std::max(stateCount, 2)), colour_(colour) {}

void ToggleLane::setValues(const std::int32_t* values, int count, int start) {
    bool changed = false;
    for (int i = 0; i < kLaneCells; ++i) {
        const long index = static_cast<long>(start) + i;
        // Cells without a source value become 0: with count 20 and start 16, cells 0 to 3 take
        // values 16 to 19 and the rest are cleared. A null pointer clears the whole lane.
        const std::int32_t v = values != nullptr && index >= 0 && index < count ? values[index] : 0;
        // With three states, a value of 5 becomes 2.
        const std::int32_t clamped = std::clamp(v, 0, stateCount_ - 1);
        std::int32_t& cell = values_[static_cast<std::size_t>(i)];
        if (cell == clamped) continue;
        cell = clamped;
        changed = true;
    }
    if (changed) invalid();
}

void ToggleLane::setActiveSteps(std::int32_t n) {
    // Shortening the lane keeps the values beyond its end; they are drawn faintly, ignore the
    // mouse and return when it grows again.
    const std::int32_t clamped = std::clamp(n, 0, kLaneCells);
    if (clamped == activeSteps_) return;
    activeSteps_ = clamped;
    invalid();
}

void ToggleLane::setPlayStep(std::int32_t step) {
    if (step == playStep_) return;
    playStep_ = step;
    invalid();
}

void ToggleLane::setColor(const VSTGUI::CColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    invalid();
}

CRect ToggleLane::cellRect(int i) const { return CellRect16(getViewSize(), i); }

int ToggleLane::stepAt(const CPoint& where) const {
    const LaneColumn column = LaneColumnAt(getViewSize(), where.x);
    // -1 stands for no editable cell: outside the columns or past the active length.
    if (!column.valid || column.index < 0 || column.index >= activeSteps_) return -1;
    return column.index;
}

void ToggleLane::paintStep(int i) {
    std::int32_t& cell = values_[static_cast<std::size_t>(i)];
    // Moves within a cell already painted end here, so a drag reports each change once.
    if (cell == paintValue_) return;
    cell = paintValue_;
    invalid();
    // Called after the cell is stored, so the callback sees the lane already updated.
    if (stepCallback) stepCallback(i, paintValue_);
}

void ToggleLane::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    DrawLaneGrid(context, getViewSize(), activeSteps_, playStep_);
    for (int i = 0; i < kLaneCells; ++i) drawCell(context, i);
    setDirty(false);
}

void ToggleLane::drawCell(CDrawContext* context, int i) const {
    const float opacity = context->getGlobalAlpha();
    if (i >= activeSteps_) context->setGlobalAlpha(opacity * kPastLengthOpacity);
    const CRect cell = cellRect(i);
    const std::int32_t v = values_[static_cast<std::size_t>(i)];
    const CRect inner = InsetRect(cell, kDotInset);
    if (v != 0) FillDotPattern(context, inner, colour_);
    double outline = v != 0 ? kSetOutline : kEmptyOutline;
    // State 2 adds the arch on top of the dots, in lanes with more than two states.
    if (stateCount_ > 2 && v == kArchState) {
        drawTieGlyph(context, inner);
        outline = kSetOutline;
    }
    StrokeInsetRoundRect(context, InsetRect(cell, kOutlineInset - 0.5), kOutlineRadius, ScaleAlpha(colour_, outline),
                         1.0);
    context->setGlobalAlpha(opacity);
}

void ToggleLane::drawTieGlyph(CDrawContext* context, const CRect& rect) const {
    const double x0 = rect.left + 6.0;
    const double x1 = rect.right - 6.0;
    // The height left after 4 at the top and 6 at the bottom. A rectangle 30 high gives 20, which
    // puts the ends of the arch at 18.4 and its control points at about 9.87.
    const double k = (rect.bottom - 6.0) - (rect.top + 4.0);
    // Needs more than 12 in width and 10 in height; a smaller cell gets no arch.
    if (!(x1 > x0) || !(k > 0)) return;
    const double y = rect.top + 0.72 * k + 4.0;
    const double yc = y - 0.42667 * k;
    const double third = (x1 - x0) / 3.0;
    auto path = VSTGUI::owned(context->createGraphicsPath());
    path->beginSubpath(CPoint(x0, y));
    // With both control points at the same height the curve climbs three quarters of the way to
    // them, so the arch is 0.32 * k tall: 6.4 for a k of 20.
    path->addBezierCurve(CPoint(x0 + third, yc), CPoint(x1 - third, yc), CPoint(x1, y));
    context->setFrameColor(ScaleAlpha(colour_, 0.8));
    // Thickness grows with the cell, 2.8 for a k of 20, but never falls below 1.25.
    context->setLineWidth(std::max(0.14 * k, 1.25));
    context->drawGraphicsPath(path, CDrawContext::kPathStroked);
    context->setLineWidth(1.0);
}

VSTGUI::CMouseEventResult ToggleLane::onMouseDown(CPoint& where, const VSTGUI::CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotHandled;
    if (lengthMode_ && lengthCallback) {
        painting_ = false;
        // The column is clamped, so a press beside the cells still gives the nearest end.
        lengthCallback(ClampedLaneColumn(getViewSize(), where.x));
        return VSTGUI::kMouseEventHandled;
    }
    const int cell = stepAt(where);
    if (cell < 0) return VSTGUI::kMouseEventNotHandled;
    painting_ = true;
    const std::int32_t v = values_[static_cast<std::size_t>(cell)];
    // Wraps around: with three states, 0, 1, 2 and back to 0.
    paintValue_ = (v + 1) % stateCount_;
    paintStep(cell);
    return VSTGUI::kMouseEventHandled;
}

VSTGUI::CMouseEventResult ToggleLane::onMouseMoved(CPoint& where, const VSTGUI::CButtonState& buttons) {
    if (!painting_ || !buttons.isLeftButton()) return VSTGUI::kMouseEventNotHandled;
    const int cell = stepAt(where);
    // Off the editable cells nothing is painted, but the drag stays alive and resumes when the
    // pointer returns.
    if (cell >= 0) paintStep(cell);
    return VSTGUI::kMouseEventHandled;
}

VSTGUI::CMouseEventResult ToggleLane::onMouseUp(CPoint&, const VSTGUI::CButtonState&) {
    painting_ = false;
    return VSTGUI::kMouseEventHandled;
}

}  // namespace zelk::vst3::winui
