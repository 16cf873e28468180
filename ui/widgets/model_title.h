// The sampler panel's large outlined title ("SAMPLE 3"): it plays the
// selected slot while held, reporting 1 on the press and 0 on the release,
// and also 0 when the press is cancelled so no sound is left playing.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/vstgui/ccontrol.h"

namespace zelk::vst3::winui {

class ModelTitle : public VSTGUI::CControl {
public:
    ModelTitle(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, double fontSize,
               double markerSize, double gap);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    bool isPressed() const { return pressed_; }

    VSTGUI::CBaseObject* newCopy() const override { return new ModelTitle(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;

private:
    void release();
    // Each character's glyph outline, stroked twice; false without glyphs.
    bool drawOutlinedText(VSTGUI::CDrawContext* context);

    std::string text_;
    double fontSize_;
    double markerSize_;
    double gap_;
    bool pressed_ = false;
};

}  // namespace zelk::vst3::winui
