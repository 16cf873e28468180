/*
 * Converts colours, computes small pieces of geometry and draws the basic shapes of the widgets.
 * The shape functions build a path, set the colour and line state they need on the context, and
 * draw. That colour and width stay set afterwards, so callers set their own before drawing
 * anything else.
 */
#include "ui/widgets/draw_helpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sdk/vstgui/cgradient.h"
#include "sdk/vstgui/cgraphicspath.h"

namespace zelk::vst3::winui {

using VSTGUI::CColor;
using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;
using VSTGUI::owned;

CColor ScaleAlpha(const CColor& colour, double factor) {
    // In double: 255 x 0.7 = 178.5 must round up to 179. A factor that is
    // not a number gives 0 rather than an undefined conversion.
    const double alpha = colour.alpha * factor;
    // Clamped before rounding, so the cast always gets 0 to 255: alpha 200 with factor 2 gives
    // 400, stored as 255.
    const double clamped = alpha > 0 ? std::min(alpha, 255.0) : 0.0;
    return {colour.red, colour.green, colour.blue, static_cast<std::uint8_t>(std::round(clamped))};
}

CColor RgbaColor(std::uint32_t rgba) {
    // Each cast keeps the low byte of the shifted value: 0x11223344 >> 16 is 0x1122, which leaves
    // 0x22 for green.
    return {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
            static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
}

// The cast to unsigned comes before the shift, which pushes the top byte out: 0x112233 becomes
// 0x112233FF.
CColor RgbColor(std::int32_t rgb) { return RgbaColor((static_cast<std::uint32_t>(rgb) << 8) | 0xffu); }

// Width and height each shrink by 2d. Nothing stops the edges from crossing when d exceeds half a
// side.
CRect InsetRect(const CRect& rect, double d) { return {rect.left + d, rect.top + d, rect.right - d, rect.bottom - d}; }

CRect CellRect16(const CRect& rect, int i) {
    const double w = rect.getWidth();
    // A cell's right edge uses the same formula as the next cell's left edge, so neighbours meet
    // without gaps. At width 100, cell 3 runs from 18.75 to 25.
    return {rect.left + i * w / 16, rect.top, rect.left + (i + 1) * w / 16, rect.bottom};
}

void StrokeInsetRoundRect(CDrawContext* context, const CRect& rect, double radius, const CColor& colour, double width) {
    // The path is created with a reference that belongs to the caller; owned takes it over and
    // releases it on return.
    auto path = owned(context->createGraphicsPath());
    path->addRoundRect(InsetRect(rect, width / 2), radius);
    context->setFrameColor(colour);
    context->setLineWidth(width);
    context->drawGraphicsPath(path, CDrawContext::kPathStroked);
}

void FillRoundRect(CDrawContext* context, const CRect& rect, double radius, const CColor& colour) {
    auto path = owned(context->createGraphicsPath());
    path->addRoundRect(rect, radius);
    context->setFillColor(colour);
    context->drawGraphicsPath(path, CDrawContext::kPathFilled);
}

void FillGradientRoundRect(CDrawContext* context, const CRect& rect, double radius, const CColor& top,
                           const CColor& bottom) {
    auto path = owned(context->createGraphicsPath());
    path->addRoundRect(rect, radius);
    auto gradient = owned(VSTGUI::CGradient::create(0.0, 1.0, top, bottom));
    // Both points share the left edge, so the colour changes only from top to bottom.
    context->fillLinearGradient(path, *gradient, rect.getTopLeft(), rect.getBottomLeft());
}

CPoint OnCircle(const CPoint& centre, double radius, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    // y grows downwards, hence the minus: 0 degrees gives the point straight above the centre, 90
    // the point to its right.
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

void StrokeArc(CDrawContext* context, const CPoint& centre, double radius, double startAngle, double endAngle,
               const CColor& colour, double width) {
    auto path = owned(context->createGraphicsPath());
    const CRect circle(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
    // The path's angles start at 3 o'clock.
    path->addArc(circle, startAngle - 90.0, endAngle - 90.0, true);
    context->setFrameColor(colour);
    context->setLineWidth(width);
    context->setLineStyle(VSTGUI::CLineStyle(VSTGUI::CLineStyle::kLineCapRound));
    context->drawGraphicsPath(path, CDrawContext::kPathStroked);
    // Other helpers here set no line style, so round caps left behind would show up in later
    // strokes.
    context->setLineStyle(VSTGUI::kLineSolid);
}

std::vector<CPoint> DotPatternCentres(const CRect& rect) {
    std::vector<CPoint> centres;
    // Written as negated tests so that sizes that are not numbers are rejected along with empty
    // and inverted rectangles.
    if (!(rect.getWidth() > 0) || !(rect.getHeight() > 0)) return centres;
    const double offset = kDotDiameter / 2;
    // Each centre from its index, so no error builds up along a row.
    for (int row = 0; rect.top + offset + row * kDotPitch <= rect.bottom; ++row) {
        // A width of 10 gives centres at 0.65, 3.65, 6.65 and 9.65; the next, 12.65, is past the
        // edge.
        for (int column = 0; rect.left + offset + column * kDotPitch <= rect.right; ++column)
            centres.push_back({rect.left + offset + column * kDotPitch, rect.top + offset + row * kDotPitch});
    }
    return centres;
}

void FillDotPattern(CDrawContext* context, const CRect& rect, const CColor& colour) {
    const std::vector<CPoint> centres = DotPatternCentres(rect);
    if (centres.empty()) return;
    // One path for every dot: a single fill instead of one per dot.
    auto path = owned(context->createGraphicsPath());
    const double r = kDotDiameter / 2;
    for (const CPoint& c : centres) path->addEllipse(CRect(c.x - r, c.y - r, c.x + r, c.y + r));
    context->setFillColor(colour);
    context->drawGraphicsPath(path, CDrawContext::kPathFilled);
}

}  // namespace zelk::vst3::winui
