// The press tracking the panels' buttons share: a left press shows the
// pressed look, which follows the pointer on and off the control while
// held; a release over the control reports a click.
#pragma once

#include "sdk/vstgui/ccontrol.h"

namespace zelk::vst3::winui {

class PressableControl : public VSTGUI::CControl {
public:
    using CControl::CControl;

    bool isPressed() const { return pressed_; }

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;

protected:
    void setPressed(bool pressed);
    // Lets go of the press: true when it was held and ends over the control.
    bool EndPress(const VSTGUI::CPoint& where);
    // Stores a display value, redrawing only on a change.
    template <typename T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        invalid();
    }

private:
    bool pressed_ = false;
};

// The momentary report of a click: value 1 around one notification, then 0.
void ReportClick(VSTGUI::CControl& control);

}  // namespace zelk::vst3::winui
