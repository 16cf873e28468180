/*
 * Draws small icons from lines, arcs and filled shapes inside a box, whose usual size
 * TopBarIconSize gives. DrawTopBarIcon picks the routine by number, and undo and redo share one
 * that mirrors itself. The icon routines set colours and line widths on the shared context and do
 * not restore them, so a caller sets its own again afterwards.
 */
#include "ui/widgets/top_bar_icons.h"

#include <algorithm>
#include <initializer_list>

#include "sdk/vstgui/cgraphicspath.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using VSTGUI::CColor;
using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr double kHookTop = 1.6;
constexpr double kHookTail = 3.0;
constexpr double kHeadLength = 4.4;
constexpr double kHeadHalf = 3.2;
constexpr double kFloppyGrid = 24.0;

// One polyline on the floppy's grid, in units of the grid.
void StrokeGridLine(CDrawContext* context, const CRect& rect, std::initializer_list<CPoint> points, bool closed) {
    const double u = rect.getWidth() / kFloppyGrid;
    const double v = rect.getHeight() / kFloppyGrid;
    // owned takes over the reference that createGraphicsPath returns without adding another, so
    // the path is released when this function ends. Colour and line width come from the caller.
    auto path = VSTGUI::owned(context->createGraphicsPath());
    bool first = true;
    for (const CPoint& p : points) {
        const CPoint at(rect.left + p.x * u, rect.top + p.y * v);
        if (first)
            path->beginSubpath(at);
        else
            path->addLine(at);
        first = false;
    }
    if (closed) path->closeSubpath();
    context->drawGraphicsPath(path, CDrawContext::kPathStroked);
}

void DrawFloppy(CDrawContext* context, const CRect& rect, const CColor& colour) {
    context->setFrameColor(colour);
    // Two grid units thick, measured on the shorter side: 1.0 in a 12 by 12 box.
    context->setLineWidth(2.0 * std::min(rect.getWidth(), rect.getHeight()) / kFloppyGrid);
    context->setLineStyle(VSTGUI::kLineSolid);
    StrokeGridLine(context, rect, {{5, 3}, {16, 3}, {19, 6}, {19, 19}, {17, 21}, {5, 21}, {3, 19}, {3, 5}}, true);
    // This line and the next stay open because their ends lie on the body's top edge (y 3) and
    // bottom edge (y 21).
    StrokeGridLine(context, rect, {{8, 3}, {8, 9}, {15, 9}, {15, 3}}, false);
    StrokeGridLine(context, rect, {{7, 21}, {7, 14}, {17, 14}, {17, 21}}, false);
}

void DrawBars(CDrawContext* context, const CRect& rect, const CColor& colour) {
    context->setFillColor(colour);
    for (int i = 0; i < 3; ++i) {
        // The last 2-unit slot ends at the bottom of the box: at height 12 the slots start at 0, 5
        // and 10, with a bar 1.4 thick inside each.
        const double y = rect.top + (rect.getHeight() - 2) * i / 2;
        context->drawRect(CRect(rect.left, y + 0.3, rect.right, y + 1.7), VSTGUI::kDrawFilled);
    }
}

void DrawKeyboard(CDrawContext* context, const CRect& rect, const CColor& colour) {
    const double x0 = rect.left, y0 = rect.top;
    context->setFrameColor(colour);
    context->setLineWidth(1.0);
    context->setLineStyle(VSTGUI::kLineSolid);
    // Drawn in fixed units from the top left corner, without using the box's width or height. The
    // half-unit inset keeps the 1-unit line within 13 by 11, the size TopBarIconSize gives.
    context->drawRect(CRect(x0 + 0.5, y0 + 0.5, x0 + 12.5, y0 + 10.5), VSTGUI::kDrawStroked);
    context->setFillColor(colour);
    for (const double k : {4.0, 8.0}) {
        context->drawRect(CRect(x0 + k, y0 + 1, x0 + k + 1, y0 + 10), VSTGUI::kDrawFilled);
        context->drawRect(CRect(x0 + k - 0.5, y0 + 1, x0 + k + 1.5, y0 + 7), VSTGUI::kDrawFilled);
    }
}

}  // namespace

CPoint TopBarIconSize(std::int32_t icon) {
    if (icon == kIconDot) return {8, 8};
    if (icon == kIconKeyboard) return {13, 11};
    return {12, 12};
}

void DrawHookArrow(CDrawContext* context, const CRect& rect, bool left, const CColor& colour, double width) {
    const double r = std::min(rect.getHeight() / 3, 3.6);
    // s mirrors the shape: a is the head's side, b the hook's side and c the centre of the arc.
    // For undo in a 12 by 12 box at the origin, r is 3.6 and c is 8.4, and the shaft runs back
    // along y 1.6 to x 4.4, where the head begins.
    const double s = left ? 1.0 : -1.0;
    const double a = left ? rect.left : rect.right;
    const double b = left ? rect.right : rect.left;
    const double c = b - s * r;
    const double top = rect.top + kHookTop;
    auto path = VSTGUI::owned(context->createGraphicsPath());
    path->beginSubpath(CPoint(c - kHookTail * s, top + 2 * r));
    path->addLine(CPoint(c, top + 2 * r));
    // Around the hook side from the bottom to the top.
    path->addArc(CRect(c - r, top, c + r, top + 2 * r), 90, left ? -90 : 270, !left);
    // Stops at the head's base, so the stroke does not blunt the pointed tip.
    path->addLine(CPoint(a + kHeadLength * s, top));
    context->setFrameColor(colour);
    context->setLineWidth(width);
    context->setLineStyle(VSTGUI::kLineSolid);
    context->drawGraphicsPath(path, CDrawContext::kPathStroked);

    context->setFillColor(colour);
    context->drawPolygon(
        {CPoint(a, top), CPoint(a + kHeadLength * s, top - kHeadHalf), CPoint(a + kHeadLength * s, top + kHeadHalf)},
        VSTGUI::kDrawFilled);
}

void DrawTopBarIcon(CDrawContext* context, std::int32_t icon, const CRect& rect, const CColor& colour, bool on) {
    switch (icon) {
        case kIconUndo:
        case kIconRedo:
            DrawHookArrow(context, rect, icon == kIconUndo, colour, 1.5);
            break;
        case kIconFloppy:
            DrawFloppy(context, rect, colour);
            break;
        case kIconBars:
            DrawBars(context, rect, colour);
            break;
        case kIconKeyboard:
            DrawKeyboard(context, rect, colour);
            break;
        case kIconDot:
            // The colour argument is not used here, so a chip's pressed, custom and dimmed colours
            // do not reach the dot.
            context->setFillColor(on ? UiPalette::White : ScaleAlpha(UiPalette::MuteRed, 0.7));
            context->drawEllipse(rect, VSTGUI::kDrawFilled);
            break;
        default:
            break;
    }
}

}  // namespace zelk::vst3::winui
