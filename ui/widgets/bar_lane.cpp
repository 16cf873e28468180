/*
 * Draws sixteen bars and lets the mouse edit them. The values sit in one array that setValues
 * fills from the document side and valueFromPoint changes under the mouse. Only the mouse path
 * runs the callbacks, so setting values from inside a callback does not call back again. The
 * setters that affect the picture ask for a redraw only on a real change, and draw limits each
 * value to the range once more, since setRange leaves the array as it is.
 */
#include "ui/widgets/bar_lane.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/steady_clock.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr float kPastLengthOpacity = 0.1f;
constexpr int kMostRowLines = 12;
constexpr double kRowLineOpacity = 0.7;
constexpr double kLabelSize = 9.0;
constexpr double kLabelOpacity = 0.2;
constexpr double kDottedBarHeight = 6.0;
constexpr double kBarRadius = 2.0;
constexpr double kDottedOutline = 0.5;
constexpr double kLowBarOpacity = 0.55;
// A click on the very top edge still lands in the top row.
constexpr double kTopRowLimit = 0.99999;

// Draws the line as a filled rectangle one unit high, centred on y.
void FillHorizontalLine(CDrawContext* context, const CRect& cell, double y, const VSTGUI::CColor& colour) {
    context->setFillColor(colour);
    context->drawRect(CRect(cell.left, y - 0.5, cell.right, y + 0.5), VSTGUI::kDrawFilled);
}

}  // namespace

BarLane::BarLane(const CRect& rect, std::int32_t minimum, std::int32_t maximum, bool bipolar, bool discrete,
                 const VSTGUI::CColor& colour, double scale)
    : CView(rect),
      minimum_(minimum),
      maximum_(maximum),
      bipolar_(bipolar),
      discrete_(discrete),
      colour_(colour),
      scale_(scale > 0 ? scale : 1.0) {
    // Until the first setValues each bar holds the minimum, which on a bipolar lane is the full
    // downward bar and not the centre.
    values_.fill(minimum);
}

void BarLane::setValues(const std::int32_t* values, int count, int start) {
    bool changed = false;
    for (int i = 0; i < kLaneCells; ++i) {
        const long index = static_cast<long>(start) + i;
        // Each bar outside the source array, or with no array at all, falls back to the minimum.
        // With start 16 and count 20, bars 0 to 3 take values 16 to 19 and the rest the minimum.
        const std::int32_t v = values != nullptr && index >= 0 && index < count ? values[index] : minimum_;
        // A range the wrong way round keeps the minimum, as a clamp would not.
        const std::int32_t clamped = std::max(minimum_, std::min(v, maximum_));
        std::int32_t& bar = values_[static_cast<std::size_t>(i)];
        if (bar == clamped) continue;
        bar = clamped;
        changed = true;
    }
    if (changed) invalid();
}

void BarLane::setActiveSteps(std::int32_t n) {
    // Zero is allowed: all bars are then drawn faint and none can be edited.
    const std::int32_t clamped = std::clamp(n, 0, kLaneCells);
    if (clamped == activeSteps_) return;
    activeSteps_ = clamped;
    invalid();
}

void BarLane::setPlayStep(std::int32_t step) {
    if (step == playStep_) return;
    playStep_ = step;
    invalid();
}

void BarLane::setColor(const VSTGUI::CColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    invalid();
}

// The labels stay too; drawLabels leaves them out while their number does not match the new row
// count.
void BarLane::setRange(std::int32_t minimum, std::int32_t maximum, bool bipolar, bool discrete) {
    if (minimum == minimum_ && maximum == maximum_ && bipolar == bipolar_ && discrete == discrete_) return;
    minimum_ = minimum;
    maximum_ = maximum;
    bipolar_ = bipolar;
    discrete_ = discrete;
    invalid();
}

void BarLane::setLabels(const std::vector<std::string>& labels) {
    if (labels == labels_) return;
    labels_ = labels;
    invalid();
}

CRect BarLane::cellRect(int i) const { return InsetRect(CellRect16(getViewSize(), i), 2.0 * scale_); }

double BarLane::NowMs() const { return clock ? clock() : SteadyClockMs(); }

void BarLane::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    DrawLaneGrid(context, getViewSize(), activeSteps_, playStep_);
    // The opacity found on entry is multiplied, not replaced, and restored after each bar, so an
    // enclosing fade still applies and the faint bars do not affect the next one.
    const float opacity = context->getGlobalAlpha();
    for (int i = 0; i < kLaneCells; ++i) {
        if (i >= activeSteps_) context->setGlobalAlpha(opacity * kPastLengthOpacity);
        const CRect cell = cellRect(i);
        drawGridLines(context, cell);
        drawLabels(context, cell);
        drawBar(context, cell, std::max(minimum_, std::min(values_[static_cast<std::size_t>(i)], maximum_)));
        context->setGlobalAlpha(opacity);
    }
    setDirty(false);
}

void BarLane::drawGridLines(CDrawContext* context, const CRect& cell) const {
    int rows = rowCount();
    if (rows > kMostRowLines) return;
    // Discrete rows are bounded by lines, while a continuous lane has lines at the whole values
    // between its ends. For 0 to 4, discrete gives 5 rows with 4 lines and continuous gives 3
    // lines, at 1, 2 and 3. The limit above tests the row count in both modes, so 0 to 11 still
    // gets lines and 0 to 12 does not.
    if (!discrete_) rows = std::max(maximum_ - minimum_, 1);
    if (rows < 2) return;
    const double h = cell.getHeight();
    const VSTGUI::CColor colour = ScaleAlpha(UiPalette::GridLine, kRowLineOpacity);
    for (int j = 1; j < rows; ++j) FillHorizontalLine(context, cell, cell.top + j * h / rows, colour);
}

void BarLane::drawLabels(CDrawContext* context, const CRect& cell) const {
    const int rows = rowCount();
    if (!discrete_ || rows < 1 || labels_.size() != static_cast<std::size_t>(rows)) return;
    const double rowHeight = cell.getHeight() / rows;
    if (!(rowHeight > 1.0)) return;
    context->setFont(MakeUiFont(kLabelSize * scale_));
    context->setFontColor(ScaleAlpha(UiPalette::TextDim, kLabelOpacity));
    for (int j = 0; j < rows; ++j) {
        // Row 0 is the bottom one, in step with barRect, so label j names the value minimum_ + j.
        const CRect row(cell.left, cell.bottom - (j + 1) * rowHeight, cell.right, cell.bottom - j * rowHeight);
        context->drawString(labels_[static_cast<std::size_t>(j)].c_str(), row, VSTGUI::kCenterText);
    }
}

CRect BarLane::barRect(const CRect& cell, std::int32_t v) const {
    const double h = cell.getHeight();
    const double middle = cell.top + h / 2;
    if (discrete_) {
        const double rowHeight = h / rowCount();
        // Leaves a gap between rows but keeps at least 4 units of block, and never more than the
        // row. At scale 1 a row of 20 gives 16, a row of 6 gives 4 and a row of 3 gives 3.
        const double block = std::min(std::max(rowHeight - 4.0 * scale_, 4.0), rowHeight);
        const double centre = cell.bottom - (v - minimum_ + 0.5) * rowHeight;
        return CRect(cell.left, centre - block / 2, cell.right, centre + block / 2);
    }
    if (bipolar_) {
        // Value and minimum are both negative here, so the quotient is positive and the bar hangs
        // down from the middle. With a minimum of -50, a value of -25 fills half of the lower
        // half.
        if (v < 0) return CRect(cell.left, middle, cell.right, middle + static_cast<double>(v) / minimum_ * h / 2);
        if (v > 0) return CRect(cell.left, middle - static_cast<double>(v) / maximum_ * h / 2, cell.right, middle);
        return {};
    }
    // The first test also keeps the division below from having a zero span.
    if (minimum_ >= maximum_ || v == minimum_) return {};
    const double fraction = static_cast<double>(v - minimum_) / (maximum_ - minimum_);
    return CRect(cell.left, cell.bottom - fraction * h, cell.right, cell.bottom);
}

void BarLane::drawBar(CDrawContext* context, const CRect& cell, std::int32_t v) const {
    // Drawn before the empty-bar return below, so a bipolar value of 0 still shows its centre
    // line.
    if (bipolar_) FillHorizontalLine(context, cell, cell.top + cell.getHeight() / 2, UiPalette::LaneBeatLine);
    const CRect bar = barRect(cell, v);
    const double height = bar.getHeight();
    if (!(height > 0) || !(bar.getWidth() > 0)) return;
    // Thin bars get a plain fill instead of dots and outline. Their corner radius is at most half
    // the height, so a bar 3 high uses 1.5.
    if (height >= kDottedBarHeight) {
        FillDotPattern(context, bar, colour_);
        StrokeInsetRoundRect(context, bar, kBarRadius, ScaleAlpha(colour_, kDottedOutline), 1.0);
    } else {
        FillRoundRect(context, bar, std::min(height / 2, kBarRadius), ScaleAlpha(colour_, kLowBarOpacity));
    }
}

VSTGUI::CMouseEventResult BarLane::onMouseDown(CPoint& where, const VSTGUI::CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotHandled;
    const int index = ClampedLaneColumn(getViewSize(), where.x);
    // Length mode returns before the value and click handling. Clearing the count keeps clicks
    // made before it from joining later ones into a double or triple click.
    if (lengthMode_ && lengthCallback) {
        clickCount_ = 0;
        lengthCallback(index);
        return VSTGUI::kMouseEventHandled;
    }
    const double now = NowMs();
    // The time is measured from the previous click, not from the first of the series. Clicks on
    // one bar at 0, 300 and 600 ms count 1, 2 and 3.
    if (index != lastClickedStep_ || now - lastClickMs_ >= kLaneMultiClickMs)
        clickCount_ = 1;
    else
        ++clickCount_;
    lastClickMs_ = now;
    lastClickedStep_ = index;
    // Comes before the click callbacks, so a double click's handler runs after the click's own
    // edit and has the last word on the bar.
    valueFromPoint(where);
    if (clickCount_ == 2) {
        if (doubleClickCallback) doubleClickCallback(index);
    } else if (clickCount_ >= 3) {
        clickCount_ = 0;
        if (tripleClickCallback) tripleClickCallback();
    }
    return VSTGUI::kMouseEventHandled;
}

VSTGUI::CMouseEventResult BarLane::onMouseMoved(CPoint& where, const VSTGUI::CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotHandled;
    // The column is worked out anew on each move, so one drag can paint across several bars. In
    // length mode the drag is consumed without effect.
    if (!lengthMode_) valueFromPoint(where);
    return VSTGUI::kMouseEventHandled;
}

void BarLane::valueFromPoint(const CPoint& where) {
    const int index = ClampedLaneColumn(getViewSize(), where.x);
    const CRect cell = cellRect(index);
    const double h = cell.getHeight();
    // Bars past the length cannot be edited, although they are still drawn. The negated test also
    // rejects a height that is no number.
    if (index >= activeSteps_ || !(h > 0)) return;
    // Screen y grows downwards, so u is flipped: 0 at the cell's bottom and 1 at its top.
    const double u = 1.0 - (where.y - cell.top) / h;
    std::int32_t v = 0;
    if (discrete_) {
        // Each row covers an equal share of the height. For 0 to 4, u = 0.5 gives floor(2.5) = 2;
        // the limit just under 1 keeps the top edge at 4 instead of 5.
        v = minimum_ + static_cast<std::int32_t>(std::floor(std::clamp(u, 0.0, kTopRowLimit) * rowCount()));
    } else {
        // Rounds to the nearest value on a linear scale: for -50 to 50, u = 0.75 gives 25.
        v = static_cast<std::int32_t>(std::round(std::clamp(u, 0.0, 1.0) * (maximum_ - minimum_) + minimum_));
    }
    v = std::max(minimum_, std::min(v, maximum_));
    std::int32_t& bar = values_[static_cast<std::size_t>(index)];
    // A drag that stays on the same value neither redraws nor reports again.
    if (v == bar) return;
    // Stored before the callback runs, so a handler that reads value() sees the new one.
    bar = v;
    invalid();
    if (stepCallback) stepCallback(index, v);
}

}  // namespace zelk::vst3::winui
