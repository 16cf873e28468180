// The sampler panel's slot and record pads. A pad reports a click, or in
// hold mode its press (1) and its release or cancel (0) separately.
#pragma once

#include <cstdint>
#include <string>

#include "ui/widgets/pressable_control.h"

namespace zelk::vst3::winui {

class PadButton : public PressableControl {
public:
    PadButton(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, std::string text,
              const VSTGUI::CColor& fill, const VSTGUI::CColor& frame, const VSTGUI::CColor& activeFrame);

    void setLit(bool lit);
    // A disabled pad cannot be pressed.
    void setDisabled(bool disabled);
    void setDimmed(bool dimmed);
    // Stored only.
    void setHoldMode(bool hold) { holdMode_ = hold; }

    const std::string& text() const { return text_; }
    bool isLit() const { return lit_; }
    bool isDisabled() const { return disabled_; }
    bool isDimmed() const { return dimmed_; }

    VSTGUI::CBaseObject* newCopy() const override { return new PadButton(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;

private:
    // In hold mode: reports the release once after a press.
    void releaseHold();

    std::string text_;
    VSTGUI::CColor fill_;
    VSTGUI::CColor frame_;
    VSTGUI::CColor activeFrame_;
    bool lit_ = false;
    bool disabled_ = false;
    bool dimmed_ = false;
    bool holdMode_ = false;
};

}  // namespace zelk::vst3::winui
