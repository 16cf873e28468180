// A two-digit seven-segment number (the slot's MIDI channel and root key),
// changed by dragging up or down or by the wheel.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/vstgui/ccontrol.h"
#include "ui/widgets/ui_fonts.h"

namespace zelk::vst3::winui {

class SegDisplay : public VSTGUI::CControl {
public:
    // large: the channel's size, else the root key's. The value starts at the minimum.
    SegDisplay(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, std::int32_t minimum,
               std::int32_t maximum, bool large);

    // Disabled, it draws fainter and ignores mouse and wheel.
    void setDisabled(bool disabled);
    bool isDisabled() const { return disabled_; }
    bool isLarge() const { return large_; }
    // The digits drawn: the value rounded, at least two digits.
    std::string text() const;

    VSTGUI::CBaseObject* newCopy() const override { return new SegDisplay(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
    double wheelCarry_ = 0.0;
    bool large_;
    FontPtr font_;
    bool disabled_ = false;
    double dragStartY_ = 0.0;
    std::int32_t dragStartValue_ = 0;
};

}  // namespace zelk::vst3::winui
