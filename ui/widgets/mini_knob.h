// The small unlabelled rotary control: the fine settings beside the
// sliders and in the settings rows, and the top bar's master level.
#pragma once

#include <cstdint>
#include <optional>

#include "sdk/vstgui/ccontrol.h"
#include "ui/widgets/rotary_gesture.h"

namespace zelk::vst3::winui {

class MiniKnob : public VSTGUI::CControl {
public:
    // The value starts at the minimum.
    MiniKnob(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, std::int32_t minimum,
             std::int32_t maximum);

    void setDisabled(bool disabled);
    bool isDisabled() const { return disabled_; }
    void setDefaultValue(std::int32_t value) { gesture_.defaultValue = value; }
    std::optional<std::int32_t> defaultValue() const { return gesture_.defaultValue; }

    VSTGUI::CBaseObject* newCopy() const override { return new MiniKnob(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
    bool disabled_ = false;
    RotaryGesture gesture_;
};

}  // namespace zelk::vst3::winui
