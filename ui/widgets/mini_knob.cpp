/*
 * Draws a small round knob and hands its mouse input to the gesture member. The wheel, press and
 * move handlers pass the control itself along with a flag that is false while the knob is
 * disabled, so the gesture decides what input does to the value. Drawing reads the value and range
 * back from the control and turns them into a pointer angle.
 */
#include "ui/widgets/mini_knob.h"

#include <algorithm>

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_palette.h"
#include "ui/widgets/value_steps.h"

namespace zelk::vst3::winui {

using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr float kDisabledOpacity = 0.35f;
constexpr double kOuterRingInset = 0.5;
constexpr double kInnerRingInset = 1.5;
constexpr double kPointerHalfWidth = 0.6;
constexpr double kPointerTop = 2.6;
constexpr double kPointerBottom = 6.6;
constexpr double kPointerRadius = 1.0;

}  // namespace

MiniKnob::MiniKnob(const CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, std::int32_t minimum,
                   std::int32_t maximum)
    : CControl(rect, listener, tag) {
    setMin(static_cast<float>(minimum));
    setMax(static_cast<float>(maximum));
    setValue(static_cast<float>(minimum));
}

void MiniKnob::setDisabled(bool disabled) {
    if (disabled == disabled_) return;
    disabled_ = disabled;
    invalid();
}

void MiniKnob::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    const CPoint centre = view.getCenter();
    // The shorter side sets the size, so a view that is not square still gets a full circle in its
    // middle.
    const double radius = std::min(view.getWidth(), view.getHeight()) / 2;
    const CRect circle(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
    const float opacity = context->getGlobalAlpha();
    // Multiplies the incoming opacity, which is restored at the end so that later drawing is not
    // faded too.
    if (disabled_) context->setGlobalAlpha(opacity * kDisabledOpacity);
    context->setFillColor(UiPalette::MiniKnobBody);
    context->drawEllipse(circle, VSTGUI::kDrawFilled);
    context->setLineWidth(1.0);
    context->setFrameColor(UiPalette::MiniKnobRingOuter);
    context->drawEllipse(InsetRect(circle, kOuterRingInset), VSTGUI::kDrawStroked);
    context->setFrameColor(UiPalette::MiniKnobRingInner);
    context->drawEllipse(InsetRect(circle, kInnerRingInset), VSTGUI::kDrawStroked);
    {
        // The block limits the rotation to the pointer: the transform is undone when turned goes
        // out of scope.
        VSTGUI::CGraphicsTransform rotation;
        // The value is rounded first, so the pointer moves in whole steps: 3.4 is drawn at the
        // same angle as 3.
        rotation.rotate(PointerAngle(ValueFraction(RoundToInt(getValue()), getMin(), getMax())), centre);
        const CDrawContext::Transform turned(*context, rotation);
        // Laid out upright and then turned about the centre. On a 20 pixel knob it runs from 7.4
        // down to 3.4 pixels above the centre.
        const CRect pointer(centre.x - kPointerHalfWidth, circle.top + kPointerTop, centre.x + kPointerHalfWidth,
                            circle.top + kPointerBottom);
        FillRoundRect(context, pointer, kPointerRadius, UiPalette::MiniKnobPointer);
    }
    context->setGlobalAlpha(opacity);
    setDirty(false);
}

void MiniKnob::onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) { gesture_.Wheel(*this, event, !disabled_); }

VSTGUI::CMouseEventResult MiniKnob::onMouseDown(CPoint& where, const VSTGUI::CButtonState& buttons) {
    return gesture_.Press(*this, where, buttons, !disabled_);
}

VSTGUI::CMouseEventResult MiniKnob::onMouseMoved(CPoint& where, const VSTGUI::CButtonState& buttons) {
    return gesture_.Move(*this, where, buttons, !disabled_);
}

}  // namespace zelk::vst3::winui
