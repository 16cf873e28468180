/*
 * Tracks a left-button press and turns it into a click if the button is let go inside the view.
 * Moving out and back switches the pressed state off and on, and a cancel clears it without a
 * click.
 */
#include "ui/widgets/pressable_control.h"

namespace zelk::vst3::winui {

using VSTGUI::CButtonState;
using VSTGUI::CMouseEventResult;
using VSTGUI::CPoint;

// The listener is called once per click and reads 1; the return to 0 is silent, leaving the
// control ready for the next click.
void ReportClick(VSTGUI::CControl& control) {
    control.setValue(1.f);
    control.valueChanged();
    control.setValue(0.f);
}

void PressableControl::setPressed(bool pressed) { Change(pressed_, pressed); }

bool PressableControl::EndPress(const CPoint& where) {
    // Read before setPressed clears the flag, since the result depends on it.
    const bool over = pressed_ && getViewSize().pointInside(where);
    setPressed(false);
    return over;
}

CMouseEventResult PressableControl::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotImplemented;
    setPressed(true);
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult PressableControl::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotImplemented;
    setPressed(getViewSize().pointInside(where));
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult PressableControl::onMouseUp(CPoint& where, const CButtonState&) {
    if (EndPress(where)) ReportClick(*this);
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult PressableControl::onMouseCancel() {
    setPressed(false);
    return VSTGUI::kMouseEventHandled;
}

}  // namespace zelk::vst3::winui
