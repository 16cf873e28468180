/*
 * Adds lit, disabled and dimmed looks and a hold mode to the pressable control. In click mode a
 * press only changes the look, and the listener hears of it when the button is let go over the
 * pad. In hold mode the listener gets 1 at the press and 0 at the mouse up or cancel, with the
 * control's value remembering that a 0 is still due.
 */
#include "ui/widgets/pad_button.h"

#include <utility>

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
    : PressableControl(rect, listener, tag),
      text_(std::move(text)),
      fill_(fill),
      frame_(frame),
      activeFrame_(activeFrame) {}

void PadButton::setLit(bool lit) { Change(lit_, lit); }
void PadButton::setDisabled(bool disabled) { Change(disabled_, disabled); }
void PadButton::setDimmed(bool dimmed) { Change(dimmed_, dimmed); }

void PadButton::releaseHold() {
    // A value still at 1 marks an unreported release; once it is 0, further calls do nothing.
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
    // Dragging off a held pad neither ends the hold nor changes its pressed look.
    if (holdMode_) return VSTGUI::kMouseEventHandled;
    return PressableControl::onMouseMoved(where, buttons);
}

CMouseEventResult PadButton::onMouseUp(CPoint& where, const CButtonState&) {
    // Runs in both modes because it also clears the pressed look.
    const bool released = EndPress(where);
    if (holdMode_) {
        // Neither the position nor the disabled flag is checked, so a pad disabled while held
        // still reports its 0.
        releaseHold();
    } else if (released && !disabled_) {
        ReportClick(*this);
    }
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult PadButton::onMouseCancel() {
    PressableControl::onMouseCancel();
    // A cancelled click reports nothing, but a cancelled hold must still send its 0.
    if (holdMode_) releaseHold();
    return VSTGUI::kMouseEventHandled;
}

void PadButton::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    // Disabled takes precedence over dimmed; the two opacities are not multiplied.
    const ScopedOpacity fade(context, disabled_ ? kDisabledOpacity : dimmed_ ? kDimmedOpacity : 1.f);
    FillRoundRect(context, view, kRadius, fill_);
    // A press changes only the frame, while being lit also changes the text colour.
    StrokeInsetRoundRect(context, view, kRadius, lit_ || isPressed() ? activeFrame_ : frame_, 1.0);
    if (!text_.empty())
        DrawTextInRect(context, text_, view, MakeSemiboldFont(kFontSize),
                       lit_ ? UiPalette::PadTextLit : UiPalette::PadText, 0.0);
    setDirty(false);
}

}  // namespace zelk::vst3::winui
