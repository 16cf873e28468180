// The mouse and wheel handling the knob and the mini knob share: a vertical
// drag over 240 units crosses the whole range, a double-click restores the
// default value, the wheel steps with a carried remainder.
#pragma once

#include <cstdint>
#include <optional>

#include "sdk/vstgui/ccontrol.h"
#include "sdk/vstgui/events.h"

namespace zelk::vst3::winui {

struct RotaryGesture {
    double dragStartY = 0.0;
    std::int32_t dragStartValue = 0;
    double wheelCarry = 0.0;
    std::optional<std::int32_t> defaultValue;

    VSTGUI::CMouseEventResult Press(VSTGUI::CControl& control, const VSTGUI::CPoint& where,
                                    const VSTGUI::CButtonState& buttons, bool enabled);
    VSTGUI::CMouseEventResult Move(VSTGUI::CControl& control, const VSTGUI::CPoint& where,
                                   const VSTGUI::CButtonState& buttons, bool enabled);
    void Wheel(VSTGUI::CControl& control, VSTGUI::MouseWheelEvent& event, bool enabled);
};

}  // namespace zelk::vst3::winui
