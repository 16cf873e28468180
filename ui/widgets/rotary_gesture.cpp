/*
 * Works on a control passed in by its owner and keeps just the drag anchors, the wheel remainder
 * and the optional default. Press records where the drag began and from which value; Move derives
 * the new value from those anchors, so a Press must come first. Wheel is independent of both.
 */
#include "ui/widgets/rotary_gesture.h"

#include "ui/widgets/value_steps.h"
#include "ui/widgets/wheel_stepping.h"

namespace zelk::vst3::winui {

using VSTGUI::CMouseEventResult;

CMouseEventResult RotaryGesture::Press(VSTGUI::CControl& control, const VSTGUI::CPoint& where,
                                       const VSTGUI::CButtonState& buttons, bool enabled) {
    if (!buttons.isLeftButton() || !enabled) return VSTGUI::kMouseEventNotHandled;
    dragStartY = where.y;
    // Without a default value a double-click counts as a plain press.
    if (buttons.isDoubleClick() && defaultValue) {
        // A drag that goes on after the double-click starts from the default.
        dragStartValue = *defaultValue;
        ChangeControlValue(control, static_cast<float>(*defaultValue));
    } else {
        dragStartValue = RoundToInt(control.getValue());
    }
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult RotaryGesture::Move(VSTGUI::CControl& control, const VSTGUI::CPoint& where,
                                      const VSTGUI::CButtonState& buttons, bool enabled) {
    if (!buttons.isLeftButton() || !enabled) return VSTGUI::kMouseEventNotHandled;
    // Computed from the press anchors rather than the previous move, so rounding errors do not
    // build up and returning to the start point restores the start value.
    const std::int32_t value = KnobDragValue(dragStartValue, dragStartY, where.y, control.getMin(), control.getMax());
    ChangeControlValue(control, static_cast<float>(value));
    return VSTGUI::kMouseEventHandled;
}

void RotaryGesture::Wheel(VSTGUI::CControl& control, VSTGUI::MouseWheelEvent& event, bool enabled) {
    // A disabled control leaves both the event and the carried remainder as they were.
    if (!enabled) return;
    StepControlByWheel(control, event, wheelCarry);
}

}  // namespace zelk::vst3::winui
