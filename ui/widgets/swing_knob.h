// The sequencer's swing control, 50..75: an arc with a pointer, labelled
// "swing" while it swings at all, changed by a vertical drag. It keeps the
// amount in an integer of its own; the control value is left alone.
#pragma once

#include <cstdint>

#include "sdk/vstgui/ccontrol.h"
#include "ui/widgets/ui_fonts.h"

namespace zelk::vst3::winui {

inline constexpr std::int32_t kSwingLeast = 50;
inline constexpr std::int32_t kSwingMost = 75;

class SwingKnob : public VSTGUI::CControl {
public:
    // A scale of 0 or less becomes 1; the swing starts at 50.
    SwingKnob(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, double scale);

    // Clamped to 50..75.
    void setSwing(std::int32_t value);
    std::int32_t swing() const { return swing_; }
    // The swing as a fraction 0..1 of the arc: 0 at 50, 0.01 at 51, 1 at 75.
    double normalized() const;
    double scale() const { return scale_; }

    VSTGUI::CBaseObject* newCopy() const override { return new SwingKnob(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
    double scale_;
    std::int32_t swing_ = kSwingLeast;
    double dragStartY_ = 0.0;
    // On a 0..100 scale; negative while no drag is under way.
    double dragStartPosition_ = -1.0;
    FontPtr labelFont_;
};

}  // namespace zelk::vst3::winui
