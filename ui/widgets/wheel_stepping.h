// The wheel as the knobs, sliders and seven-segment displays take it:
// whole steps of a 48th of the range a notch (a 144th with Shift), the
// remainder carried to the next notch.
#pragma once

#include "sdk/vstgui/ccontrol.h"
#include "sdk/vstgui/events.h"

namespace zelk::vst3::winui {

// Consumes any event with a vertical delta; reports a changed value to the
// control's listener. carry belongs to the control and outlives gestures.
void StepControlByWheel(VSTGUI::CControl& control, VSTGUI::MouseWheelEvent& event, double& carry);

// Sets, redraws and reports value when it differs from the control's
// rounded value; the one path by which every value control changes itself.
bool ChangeControlValue(VSTGUI::CControl& control, float value);

}  // namespace zelk::vst3::winui
