// The labelled rotary control of the sampler panel: tick dots around a
// body in its accent colour, a pointer, and an arc for the modulation the
// sequencer applies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/ccontrol.h"
#include "ui/widgets/rotary_gesture.h"
#include "ui/widgets/ui_fonts.h"

namespace zelk::vst3::winui {

class Knob : public VSTGUI::CControl {
public:
    // The value starts at the minimum; fewer than two tick dots become two.
    Knob(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, float minimum, float maximum,
         const VSTGUI::CColor& accent, std::string label, std::int32_t tickCount);

    // The opacity is taken only when the flag changes.
    void setDisabled(bool disabled, double opacity);
    bool isDisabled() const { return disabled_; }
    double disabledOpacity() const { return disabledOpacity_; }
    // In value units; not zero draws an arc from the value to value + offset.
    void setModulation(std::int32_t offset);
    std::int32_t modulation() const { return modulation_; }
    // What a double-click restores; without one a double-click is a press.
    void setDefaultValue(std::int32_t value) { gesture_.defaultValue = value; }
    std::optional<std::int32_t> defaultValue() const { return gesture_.defaultValue; }
    const std::string& label() const { return label_; }
    std::int32_t tickCount() const { return tickCount_; }

    VSTGUI::CBaseObject* newCopy() const override { return new Knob(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
    void DrawTicks(VSTGUI::CDrawContext* context, const VSTGUI::CPoint& centre) const;
    void DrawBody(VSTGUI::CDrawContext* context, const VSTGUI::CPoint& origin, const VSTGUI::CPoint& centre) const;
    void DrawModulation(VSTGUI::CDrawContext* context, const VSTGUI::CPoint& centre) const;

    VSTGUI::CColor accent_;
    std::string label_;
    FontPtr labelFont_;
    std::int32_t tickCount_;
    bool disabled_ = false;
    double disabledOpacity_ = 0.35;
    RotaryGesture gesture_;
    std::int32_t modulation_ = 0;
};

}  // namespace zelk::vst3::winui
