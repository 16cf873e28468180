// Colour, geometry and shape helpers every draw routine of the editor's
// widgets shares. Coordinates are the editor's unzoomed units.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/cdrawcontext.h"
#include "sdk/vstgui/cgeometry.h"

namespace zelk::vst3::winui {

// The colour with its alpha multiplied by factor, clamped to 0..255 and
// rounded half away from zero.
VSTGUI::CColor ScaleAlpha(const VSTGUI::CColor& colour, double factor);
// Colours as the document stores them: 0xRRGGBBAA, and opaque 0xRRGGBB (higher
// bits ignored).
VSTGUI::CColor RgbaColor(std::uint32_t rgba);
VSTGUI::CColor RgbColor(std::int32_t rgb);
VSTGUI::CRect InsetRect(const VSTGUI::CRect& rect, double d);
// Column i of sixteen equal columns, full height.
VSTGUI::CRect CellRect16(const VSTGUI::CRect& rect, int i);

// Strokes a rounded rectangle inset by half the width, so the stroke stays
// inside rect.
void StrokeInsetRoundRect(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, double radius,
                          const VSTGUI::CColor& colour, double width);
void FillRoundRect(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, double radius,
                   const VSTGUI::CColor& colour);
// A rounded rectangle filled from top (at its top edge) to bottom (at its
// bottom edge).
void FillGradientRoundRect(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, double radius,
                           const VSTGUI::CColor& top, const VSTGUI::CColor& bottom);
// The point at angle degrees clockwise from 12 o'clock.
VSTGUI::CPoint OnCircle(const VSTGUI::CPoint& centre, double radius, double degrees);
// Angles in degrees clockwise from 12 o'clock; drawn clockwise from start to
// end with round caps. Leaves the solid line style set.
void StrokeArc(VSTGUI::CDrawContext* context, const VSTGUI::CPoint& centre, double radius, double startAngle,
               double endAngle, const VSTGUI::CColor& colour, double width);

// Dots of 1.3 units on a 3-unit grid from (left + 0.65, top + 0.65), every
// centre within the rectangle's right and bottom edges.
inline constexpr double kDotDiameter = 1.3;
inline constexpr double kDotPitch = 3.0;
std::vector<VSTGUI::CPoint> DotPatternCentres(const VSTGUI::CRect& rect);
void FillDotPattern(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, const VSTGUI::CColor& colour);

// Multiplies the context's opacity by factor for the drawing in its scope,
// then puts it back (a disabled or dimmed control draws faded).
class ScopedOpacity {
public:
    ScopedOpacity(VSTGUI::CDrawContext* context, float factor) : context_(context), saved_(context->getGlobalAlpha()) {
        context_->setGlobalAlpha(saved_ * factor);
    }
    ~ScopedOpacity() { context_->setGlobalAlpha(saved_); }
    ScopedOpacity(const ScopedOpacity&) = delete;
    ScopedOpacity& operator=(const ScopedOpacity&) = delete;

private:
    VSTGUI::CDrawContext* context_;
    float saved_;
};

}  // namespace zelk::vst3::winui
