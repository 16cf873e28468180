/*
 * Maps pages and mouse positions to sixteen equal step columns and paints the grid behind a lane
 * with the same spacing. Nothing is stored: each result comes from the rectangle and numbers
 * passed in. The painter takes its active step count per page, in the form ActiveStepsOnPage
 * returns, and lays background, play column, lines, frame and end marker over one another in that
 * order.
 */
#include "ui/widgets/lane_grid.h"

#include <algorithm>
#include <cmath>

#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using VSTGUI::CColor;
using VSTGUI::CRect;

namespace {

constexpr std::uint8_t kPastLengthAlpha = 26;

void FillColumnLine(VSTGUI::CDrawContext* context, const CRect& rect, double x, const CColor& colour) {
    context->setFillColor(colour);
    context->drawRect(CRect(x, rect.top, x + 1.0, rect.bottom), VSTGUI::kDrawFilled);
}

}  // namespace

// Works in 64 bits so that page times sixteen cannot overflow. A length of 20 gives 16 on page 0,
// 4 on page 1, and on page 2 the rest of -12 becomes 0.
std::int32_t ActiveStepsOnPage(std::int32_t length, std::int32_t page) {
    const std::int64_t rest = static_cast<std::int64_t>(length) - static_cast<std::int64_t>(page) * kLaneCells;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rest, 0, kLaneCells));
}

LaneColumn LaneColumnAt(const CRect& rect, double x) {
    const double width = rect.getWidth();
    // Written as a negated test so that a NaN width is rejected along with zero and negative ones.
    if (!(width / kLaneCells > 0)) return {};
    // Truncation makes column 0 reach left of the view: at width 160, x 5 pixels before the edge
    // gives -0.5 and so 0, while 16 pixels before gives -1.
    const double column = std::trunc((x - rect.left) * kLaneCells / width);
    // Far outside the view the column stays a small out-of-range number.
    return {true, static_cast<int>(std::clamp(column, -1.0, static_cast<double>(kLaneCells)))};
}

int ClampedLaneColumn(const CRect& rect, double x) {
    const LaneColumn column = LaneColumnAt(rect, x);
    return column.valid ? std::clamp(column.index, 0, kLaneCells - 1) : 0;
}

void DrawLaneGrid(VSTGUI::CDrawContext* context, const CRect& rect, std::int32_t activeSteps, std::int32_t playStep) {
    context->setFillColor(UiPalette::LaneBackground);
    context->drawRect(rect, VSTGUI::kDrawFilled);
    if (playStep >= 0 && playStep < kLaneCells) {
        context->setFillColor(UiPalette::LanePlayColumn);
        context->drawRect(CellRect16(rect, playStep), VSTGUI::kDrawFilled);
    }
    const double width = rect.getWidth();
    for (int i = 1; i < kLaneCells; ++i) {
        CColor colour = i % 4 == 0 ? UiPalette::LaneBeatLine : UiPalette::GridLine;
        if (i > activeSteps) colour.alpha = kPastLengthAlpha;
        FillColumnLine(context, rect, rect.left + i * width / kLaneCells, colour);
    }
    context->setLineWidth(1.0);
    context->setFrameColor(UiPalette::GridLine);
    context->drawRect(InsetRect(rect, 0.5), VSTGUI::kDrawStroked);
    if (activeSteps >= 1) {
        const double x = rect.left + width * std::min(activeSteps, kLaneCells) / kLaneCells;
        // With all sixteen steps active x equals the right edge, so the marker moves in by its own
        // width to stay inside.
        FillColumnLine(context, rect, std::min(x, rect.right - 1.0), UiPalette::LaneEndMarker);
    }
}

}  // namespace zelk::vst3::winui
