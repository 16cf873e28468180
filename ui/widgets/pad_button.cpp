#include "ui/widgets/pad_button.h"

#include <utility>

#include "ui/widgets/chip.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using VSTGUI::CButtonState;
using VSTGUI::CColor;
using VSTGUI::CDrawContext;
using VSTGUI::CMouseEventResult;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr double kRadius = 3.2;
constexpr double kFontSize = 10.0;
constexpr float kDisabledOpacity = 0.38f;
constexpr float kDimmedOpacity = 0.46f;

}  // namespace

PadButton::PadButton(const CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, std::string text,
                     const CColor& fill, const CColor& frame, const CColor& activeFrame)
    : CControl(rect, listener, tag), text_(std::move(text)), fill_(fill), frame_(frame), activeFrame_(activeFrame) {}

void PadButton::setLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    invalid();
}

void PadButton::setDisabled(bool disabled) {
    if (disabled == disabled_) return;
    disabled_ = disabled;
    invalid();
}

void PadButton::setDimmed(bool dimmed) {
    if (dimmed == dimmed_) return;
    dimmed_ = dimmed;
    invalid();
}

void PadButton::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    invalid();
}

void PadButton::releaseHold() {
    if (getValue() <= 0.5f) return;
    setValue(0.f);
    valueChanged();
}

CMouseEventResult PadButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton() || disabled_) return VSTGUI::kMouseEventNotImplemented;
    setPressed(true);
    if (holdMode_) {
        setValue(1.f);
        valueChanged();
    }
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult PadButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotImplemented;
    if (!holdMode_) setPressed(getViewSize().pointInside(where));
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult PadButton::onMouseUp(CPoint& where, const CButtonState&) {
    const bool wasPressed = pressed_;
    setPressed(false);
    if (holdMode_) {
        releaseHold();
    } else if (wasPressed && !disabled_ && getViewSize().pointInside(where)) {
        ReportClick(*this);
    }
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult PadButton::onMouseCancel() {
    setPressed(false);
    if (holdMode_) releaseHold();
    return VSTGUI::kMouseEventHandled;
}

void PadButton::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    const float opacity = context->getGlobalAlpha();
    const bool faded = disabled_ || dimmed_;
    if (faded) context->setGlobalAlpha(opacity * (disabled_ ? kDisabledOpacity : kDimmedOpacity));
    FillRoundRect(context, view, kRadius, fill_);
    StrokeInsetRoundRect(context, view, kRadius, lit_ || pressed_ ? activeFrame_ : frame_, 1.0);
    if (!text_.empty())
        DrawTextInRect(context, text_, view, MakeSemiboldFont(kFontSize),
                       lit_ ? UiPalette::PadTextLit : UiPalette::PadText, 0.0);
    if (faded) context->setGlobalAlpha(opacity);
    setDirty(false);
}

}  // namespace zelk::vst3::winui
