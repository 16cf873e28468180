/*
 * Turns wheel events into whole value changes. StepControlByWheel scales the delta, leaves the
 * fraction in carry and hands a clamped value to ChangeControlValue, which notifies the listener.
 */
#include "ui/widgets/wheel_stepping.h"

#include "ui/widgets/value_steps.h"

namespace zelk::vst3::winui {

namespace {

// High-resolution wheels send about three times a notch's delta per notch.
constexpr double kPreciseDeltaFactor = 1.0 / 3.0;

}  // namespace

bool ChangeControlValue(VSTGUI::CControl& control, float value) {
    if (RoundToInt(value) == RoundToInt(control.getValue())) return false;
    // The value is stored before valueChanged runs, so a listener that reads the control sees the
    // new one.
    control.setValue(value);
    control.invalid();
    control.valueChanged();
    return true;
}

void StepControlByWheel(VSTGUI::CControl& control, VSTGUI::MouseWheelEvent& event, double& carry) {
    if (event.deltaY == 0) return;
    event.consumed = true;
    const std::int32_t range = RoundToInt(control.getMax() - control.getMin());
    double delta = event.deltaY;
    if ((event.flags & VSTGUI::MouseWheelEvent::PreciseDeltas) != 0) delta *= kPreciseDeltaFactor;
    const bool fine = event.modifiers.has(VSTGUI::ModifierKey::Shift);
    const std::int32_t steps = WheelStepAccumulator(delta, range, fine, carry);
    // The event stays consumed even without a step: with a range of 24, a plain delta of 1 is half
    // a step, so the value moves on every second notch.
    if (steps == 0) return;
    const double stepped = RoundToInt(control.getValue()) + steps;
    ChangeControlValue(control, static_cast<float>(ClampToRange(stepped, control.getMin(), control.getMax())));
}

}  // namespace zelk::vst3::winui
