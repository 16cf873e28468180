// The horizontal slider of the sample start, end and loop points: 0..1000
// over a dark track, a tick ruler below it, a modulation bar and a thumb.
#pragma once

#include <cstdint>

#include "sdk/vstgui/ccontrol.h"

namespace zelk::vst3::winui {

class HSlider : public VSTGUI::CControl {
public:
    // rect is the track; the view reaches kRulerHeight further down for the ruler.
    HSlider(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag);
    static constexpr double kRulerHeight = 8.98;

    // Dimmed, it draws faded and still takes the mouse.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return dimmed_; }
    // In value units (tenths of a percent).
    void setModulation(std::int32_t offset);
    std::int32_t modulation() const { return modulation_; }
    // The value a press or drag at x gives: x over the whole width.
    std::int32_t valueFromPoint(const VSTGUI::CPoint& where) const;

    VSTGUI::CBaseObject* newCopy() const override { return new HSlider(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
    void DrawTrack(VSTGUI::CDrawContext* context, const VSTGUI::CRect& track) const;
    void DrawRuler(VSTGUI::CDrawContext* context, const VSTGUI::CRect& track) const;
    void DrawThumb(VSTGUI::CDrawContext* context, const VSTGUI::CRect& track) const;
    VSTGUI::CMouseEventResult Follow(const VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons);

    double trackHeight_;
    bool dimmed_ = false;
    double wheelCarry_ = 0.0;
    std::int32_t modulation_ = 0;
};

}  // namespace zelk::vst3::winui
