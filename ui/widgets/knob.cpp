/*
 * Draws a rotary knob with its label, tick dots, pointer and modulation arc, and passes mouse and
 * wheel input to gesture_. The geometry is fixed in units from the view's top-left corner and does
 * not scale with the view; only the label is centred on its width. draw paints the ticks before
 * the modulation arc because both lie on the same radius and the arc must come out on top. Every
 * input call tells gesture_ whether the knob is enabled.
 */
#include "ui/widgets/knob.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sdk/vstgui/cdrawcontext.h"
#include "sdk/vstgui/cgraphicspath.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"
#include "ui/widgets/value_steps.h"

namespace zelk::vst3::winui {

using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

// Geometry in units from the view's top-left corner.
constexpr double kCentreX = 21.0;
// The rings, the body and the pointer are all centred on (21, 32.4), for example (17.0 + 47.8) / 2
// = 32.4. Moving the centre means moving those rectangles too, or the pointer turns off-centre.
constexpr double kCentreY = 32.4;
constexpr double kLabelHeight = 10.0;
constexpr double kLabelFontSize = 7.9;
constexpr double kLabelSpacing = 0.9;
constexpr double kTickRadius = 18.72;
constexpr double kTickDiameter = 1.04;
constexpr CRect kOuterRing{5.6, 17.0, 36.4, 47.8};
constexpr CRect kBody{6.6, 18.0, 35.4, 46.8};
// Half of kBodyRingWidth, so the ring's outer edge falls exactly on the body's edge.
constexpr double kBodyRingInset = 1.2;
constexpr double kBodyRingWidth = 2.4;
constexpr CRect kPointer{20.2, 22.0, 21.8, 29.2};
constexpr double kPointerRadius = 1.0;
constexpr double kModulationWidth = 1.6;

CRect Offset(const CRect& r, const CPoint& origin) {
    return {r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

}  // namespace

Knob::Knob(const CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, float minimum, float maximum,
           const VSTGUI::CColor& accent, std::string label, std::int32_t tickCount)
    : CControl(rect, listener, tag),
      accent_(accent),
      label_(std::move(label)),
      labelFont_(MakeSemiboldFont(kLabelFontSize)),
      tickCount_(std::max(tickCount, 2)) {
    setMin(minimum);
    setMax(maximum);
    setValue(minimum);
}

void Knob::setDisabled(bool disabled, double opacity) {
    // The opacity is taken over only when the state flips; a call that repeats the current state
    // changes nothing.
    if (disabled == disabled_) return;
    disabled_ = disabled;
    disabledOpacity_ = opacity;
    invalid();
}

void Knob::setModulation(std::int32_t offset) {
    if (offset == modulation_) return;
    modulation_ = offset;
    invalid();
}

void Knob::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    const CPoint origin = view.getTopLeft();
    const CPoint centre(origin.x + kCentreX, origin.y + kCentreY);
    const float opacity = context->getGlobalAlpha();
    if (disabled_) context->setGlobalAlpha(opacity * static_cast<float>(disabledOpacity_));
    context->setFont(labelFont_);
    context->setFontColor(UiPalette::TextMuted);
    DrawSpacedTextCentred(context, label_, CRect(view.left, view.top, view.right, view.top + kLabelHeight),
                          kLabelSpacing);
    DrawTicks(context, centre);
    DrawBody(context, origin, centre);
    DrawModulation(context, centre);
    // Puts back the opacity the context came with, so a disabled knob does not fade its
    // neighbours.
    context->setGlobalAlpha(opacity);
    setDirty(false);
}

void Knob::DrawTicks(CDrawContext* context, const CPoint& centre) const {
    auto dots = VSTGUI::owned(context->createGraphicsPath());
    const double r = kTickDiameter / 2;
    for (std::int32_t i = 0; i < tickCount_; ++i) {
        // The ticks spread evenly over the travel, one at each end: five of them stand at -1/2,
        // -1/4, 0, 1/4 and 1/2 of kKnobTravelDegrees.
        const double angle = -kKnobTravelDegrees / 2 + i * kKnobTravelDegrees / (tickCount_ - 1);
        const CPoint c = OnCircle(centre, kTickRadius, angle);
        dots->addEllipse(CRect(c.x - r, c.y - r, c.x + r, c.y + r));
    }
    context->setFillColor(UiPalette::KnobTick);
    context->drawGraphicsPath(dots, CDrawContext::kPathFilled);
}

void Knob::DrawBody(CDrawContext* context, const CPoint& origin, const CPoint& centre) const {
    context->setLineWidth(1.0);
    context->setFrameColor(UiPalette::Hairline);
    context->drawEllipse(Offset(kOuterRing, origin), VSTGUI::kDrawStroked);
    const CRect body = Offset(kBody, origin);
    context->setFillColor(accent_);
    context->drawEllipse(body, VSTGUI::kDrawFilled);
    context->setLineWidth(kBodyRingWidth);
    context->setFrameColor(UiPalette::KnobPointer);
    context->drawEllipse(InsetRect(body, kBodyRingInset), VSTGUI::kDrawStroked);
    context->setLineWidth(1.0);

    VSTGUI::CGraphicsTransform rotation;
    // kPointer is laid out upright, at 12 o'clock, and turned about the centre to the angle of the
    // rounded value.
    rotation.rotate(PointerAngle(ValueFraction(RoundToInt(getValue()), getMin(), getMax())), centre);
    // The rotation holds until this object goes out of scope at the end of the method, so anything
    // that must stay upright has to be drawn before it.
    const CDrawContext::Transform turned(*context, rotation);
    FillRoundRect(context, Offset(kPointer, origin), kPointerRadius, UiPalette::KnobPointer);
}

void Knob::DrawModulation(CDrawContext* context, const CPoint& centre) const {
    // With an empty or inverted range there is no travel to show, and std::clamp below needs its
    // lower bound not to exceed the upper.
    if (modulation_ == 0 || !(getMax() > getMin())) return;
    const double value = RoundToInt(getValue());
    // In a range of 0 to 100, value 90 with offset 30 stops at 100, so the arc never leaves the
    // knob's travel.
    const double target = std::clamp(value + modulation_, static_cast<double>(getMin()), static_cast<double>(getMax()));
    const double from = PointerAngle(ValueFraction(value, getMin(), getMax()));
    const double to = PointerAngle(ValueFraction(target, getMin(), getMax()));
    // StrokeArc runs clockwise from its first angle to its second, so the smaller goes first; with
    // a negative offset the target is the smaller one.
    StrokeArc(context, centre, kTickRadius, std::min(from, to), std::max(from, to), UiPalette::ModulationArc,
              kModulationWidth);
}

void Knob::onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) { gesture_.Wheel(*this, event, !disabled_); }

VSTGUI::CMouseEventResult Knob::onMouseDown(CPoint& where, const VSTGUI::CButtonState& buttons) {
    return gesture_.Press(*this, where, buttons, !disabled_);
}

// The release is reported as handled and changes nothing; gesture_ is not told of it.
VSTGUI::CMouseEventResult Knob::onMouseUp(CPoint&, const VSTGUI::CButtonState&) { return VSTGUI::kMouseEventHandled; }

VSTGUI::CMouseEventResult Knob::onMouseMoved(CPoint& where, const VSTGUI::CButtonState& buttons) {
    return gesture_.Move(*this, where, buttons, !disabled_);
}

}  // namespace zelk::vst3::winui
