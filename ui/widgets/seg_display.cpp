/*
 * Draws a number as lit digits over faint unlit ones on a glowing rounded body, and edits it by
 * drag or wheel. The control's own value is the single source: text rounds it for drawing, and the
 * drag code rounds it for its start point. A mouse press stores the anchors that later moves
 * measure from. No release handler is needed, because each move checks the left button itself.
 */
#include "ui/widgets/seg_display.h"

#include <cstdio>

#include "sdk/vstgui/cdrawcontext.h"
#include "sdk/vstgui/cgradient.h"
#include "sdk/vstgui/cgraphicspath.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"
#include "ui/widgets/value_steps.h"
#include "ui/widgets/wheel_stepping.h"

namespace zelk::vst3::winui {

using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr float kOpacity = 0.6f;
constexpr float kDisabledOpacity = 0.21f;
constexpr double kRadius = 1.6;
constexpr double kGlowCentreY = 0.45;
constexpr double kUnlitOpacity = 0.08;

// The fixed measures of one display size. In both sizes boxShift is half the spacing, which places
// the digits as if the run also had one spacing in front of its first digit.
struct SegmentGeometry {
    double glowRadius;
    double fontSize;
    double spacing;
    double boxShift;  // the text box moves right by this much
};
constexpr SegmentGeometry kLarge{34.0, 16.6, 1.8, 0.9};
constexpr SegmentGeometry kSmall{20.0, 9.1, 1.0, 0.5};

}  // namespace

SegDisplay::SegDisplay(const CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, std::int32_t minimum,
                       std::int32_t maximum, bool large)
    : CControl(rect, listener, tag), large_(large), font_(MakeSegmentFont(large ? kLarge.fontSize : kSmall.fontSize)) {
    setMin(static_cast<float>(minimum));
    setMax(static_cast<float>(maximum));
    setValue(static_cast<float>(minimum));
}

void SegDisplay::setDisabled(bool disabled) {
    if (disabled == disabled_) return;
    disabled_ = disabled;
    invalid();
}

std::string SegDisplay::text() const {
    char digits[16];
    // Pads to two digits but does not cut: 5 gives "05" and 127 gives "127". The buffer holds any
    // 32-bit integer with its sign and terminator.
    std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(RoundToInt(getValue())));
    return digits;
}

void SegDisplay::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    const SegmentGeometry& g = large_ ? kLarge : kSmall;
    const float opacity = context->getGlobalAlpha();
    // Scales the inherited opacity, so the display also fades with its parent. The old value is
    // put back at the end for whatever is drawn next.
    context->setGlobalAlpha(opacity * (disabled_ ? kDisabledOpacity : kOpacity));

    // owned takes over the reference that the create call returns, so path and gradient are
    // released when draw ends.
    auto body = VSTGUI::owned(context->createGraphicsPath());
    body->addRoundRect(view, kRadius);
    auto glow =
        VSTGUI::owned(VSTGUI::CGradient::create(0.0, 1.0, UiPalette::SegmentGlowCentre, UiPalette::SegmentGlowEdge));
    // The glow sits slightly above the middle: in a view 20 high its centre is 9 below the top.
    // The rounded path bounds the fill, whatever the glow radius.
    const CPoint centre(view.left + 0.5 * view.getWidth(), view.top + kGlowCentreY * view.getHeight());
    context->fillRadialGradient(body, *glow, centre, g.glowRadius);
    StrokeInsetRoundRect(context, view, kRadius, UiPalette::SegmentBorder, 1.0);

    const CRect box(view.left + g.boxShift, view.top, view.right + g.boxShift, view.bottom);
    context->setFont(font_);
    // The unlit alpha multiplies with the global one, so an enabled display shows these segments
    // at 0.6 * 0.08 = 0.048.
    context->setFontColor(ScaleAlpha(UiPalette::SegmentLit, kUnlitOpacity));
    // The unlit pair goes first so that the lit digits cover it. Both use the same box, font and
    // spacing to stay aligned; a three-digit value is centred over the pair instead.
    DrawSpacedTextCentred(context, "88", box, g.spacing);
    context->setFontColor(UiPalette::SegmentLit);
    DrawSpacedTextCentred(context, text(), box, g.spacing);

    context->setGlobalAlpha(opacity);
    setDirty(false);
}

void SegDisplay::onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) {
    if (disabled_) return;
    StepControlByWheel(*this, event, wheelCarry_);
}

VSTGUI::CMouseEventResult SegDisplay::onMouseDown(CPoint& where, const VSTGUI::CButtonState& buttons) {
    if (!buttons.isLeftButton() || disabled_) return VSTGUI::kMouseEventNotHandled;
    dragStartY_ = where.y;
    dragStartValue_ = RoundToInt(getValue());
    return VSTGUI::kMouseEventHandled;
}

VSTGUI::CMouseEventResult SegDisplay::onMouseMoved(CPoint& where, const VSTGUI::CButtonState& buttons) {
    if (!buttons.isLeftButton() || disabled_) return VSTGUI::kMouseEventNotHandled;
    // Measured from the press, not from the previous move, so small moves add up without rounding
    // loss.
    ChangeControlValue(*this,
                       static_cast<float>(SegmentDragValue(dragStartValue_, dragStartY_, where.y, getMin(), getMax())));
    return VSTGUI::kMouseEventHandled;
}

}  // namespace zelk::vst3::winui
