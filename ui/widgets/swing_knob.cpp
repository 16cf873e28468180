/*
 * Maps a whole-number swing amount to an arc and pointer, and a vertical drag back to that amount.
 * 50 stands apart as "no swing", while 51 to 75 are spread evenly over the rest, both on the 0..1
 * arc and on the 0..100 drag scale. A press converts the swing to a drag position, moves add the
 * pointer's travel to it and convert back, and a release ends the drag. Setting the swing from
 * code only redraws; a drag also notifies the listener.
 */
#include "ui/widgets/swing_knob.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr double kArcHalfDegrees = 135.0;
constexpr double kCentreY = 15.0;
constexpr double kArcRadius = 12.95;
constexpr double kArcWidth = 2.1;
constexpr double kPointerInner = 2.22;
constexpr double kPointerOuter = 11.22;
constexpr double kPointerWidth = 2.0;
constexpr double kPointerOpacity = 0.9;
constexpr double kLabelTop = 30.0;
constexpr double kLabelSize = 10.0;
// Above 50 the arc and the drag positions run in even steps from 51 to 75.
constexpr double kFractionPerStep = 0.04125;
// The constants of each pair must agree so that 75 lands on the end: 24 * 0.04125 + 0.01 = 1, and
// 24 * 4.125 + 1 = 100.
constexpr double kFractionAt51 = 0.01;
constexpr double kPositionPerStep = 4.125;
constexpr double kPositionAt51 = 1.0;
constexpr double kPositionPerUnit = 0.45;
constexpr double kPositionMost = 100.0;

}  // namespace

// The font size reads scale_, which is already corrected because it is declared, and so
// initialised, before labelFont_.
SwingKnob::SwingKnob(const CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, double scale)
    : CControl(rect, listener, tag),
      scale_(scale > 0 ? scale : 1.0),
      labelFont_(MakeSemiboldFont(kLabelSize * scale_)) {}

void SwingKnob::setSwing(std::int32_t value) {
    const std::int32_t clamped = std::clamp(value, kSwingLeast, kSwingMost);
    if (clamped == swing_) return;
    swing_ = clamped;
    invalid();
}

double SwingKnob::normalized() const {
    if (swing_ <= kSwingLeast) return 0.0;
    // The clamp also catches a rounding error just above 1 at the top.
    return std::clamp((swing_ - 51) * kFractionPerStep + kFractionAt51, 0.0, 1.0);
}

void SwingKnob::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    const double s = scale_;
    const CPoint centre((view.left + view.right) / 2, view.top + kCentreY * s);
    const double f = normalized();
    // Spreads the fraction over 270 degrees: 0 gives -135, 1 gives 135, and a swing of 63 (0.505)
    // gives 1.35. At 51 the lit arc is already 2.7 degrees long.
    const double angle = f * 2 * kArcHalfDegrees - kArcHalfDegrees;
    StrokeArc(context, centre, kArcRadius * s, -kArcHalfDegrees, kArcHalfDegrees, UiPalette::SwingTrack, kArcWidth * s);
    if (f > 0)
        StrokeArc(context, centre, kArcRadius * s, -kArcHalfDegrees, angle, UiPalette::AccentLight, kArcWidth * s);
    context->setFrameColor(ScaleAlpha(UiPalette::TextPrimary, kPointerOpacity));
    context->setLineWidth(kPointerWidth * s);
    context->drawLine(OnCircle(centre, kPointerInner * s, angle), OnCircle(centre, kPointerOuter * s, angle));
    context->setLineWidth(1.0);
    if (swing_ != kSwingLeast) {
        context->setFont(labelFont_);
        context->setFontColor(UiPalette::AccentLight);
        context->drawString("swing", CRect(view.left, view.top + kLabelTop * s, view.right, view.bottom),
                            VSTGUI::kCenterText);
    }
    setDirty(false);
}

VSTGUI::CMouseEventResult SwingKnob::onMouseDown(CPoint& where, const VSTGUI::CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotHandled;
    dragStartY_ = where.y;
    // The inverse of the conversion in onMouseMoved: a swing of 63 starts at 12 * 4.125 + 1 =
    // 50.5.
    dragStartPosition_ = swing_ <= kSwingLeast ? 0.0 : (swing_ - 51) * kPositionPerStep + kPositionAt51;
    return VSTGUI::kMouseEventHandled;
}

VSTGUI::CMouseEventResult SwingKnob::onMouseMoved(CPoint& where, const VSTGUI::CButtonState& buttons) {
    // A negative start means no press is being followed, so stray moves are refused.
    if (!buttons.isLeftButton() || dragStartPosition_ < 0) return VSTGUI::kMouseEventNotHandled;
    const double position =
        std::clamp((dragStartY_ - where.y) * kPositionPerUnit + dragStartPosition_, 0.0, kPositionMost);
    // 8 / 33 is 1 / 4.125. From 50, a drag up by 100 units reaches position 45 and so 62. Only
    // exactly 0, which the clamp produces, means 50; the slightest positive position rounds to 51.
    const std::int32_t swing =
        position == 0.0 ? kSwingLeast : static_cast<std::int32_t>(std::round((position - kPositionAt51) * 8 / 33)) + 51;
    if (swing != swing_) {
        // Stored before the notification, so a listener that asks for swing() gets the new amount.
        swing_ = std::clamp(swing, kSwingLeast, kSwingMost);
        invalid();
        valueChanged();
    }
    return VSTGUI::kMouseEventHandled;
}

VSTGUI::CMouseEventResult SwingKnob::onMouseUp(CPoint&, const VSTGUI::CButtonState&) {
    // Ends the drag, so further moves are ignored until the next press.
    dragStartPosition_ = -1.0;
    return VSTGUI::kMouseEventHandled;
}

}  // namespace zelk::vst3::winui
