// The general rounded button of the panels: momentary or toggle, with an
// optional second text, a progress fill, top and bottom lines, and a drag
// mode that hands the mouse to a callback instead of acting as a button.
#pragma once

#include <functional>
#include <string>

#include "ui/widgets/pressable_control.h"
#include "ui/widgets/widget_style.h"

namespace zelk::vst3::winui {

class Chip : public PressableControl {
public:
    // The point is in the parent's coordinates; the flag is true for the press.
    using DragCallback = std::function<void(VSTGUI::CPoint, bool)>;

    Chip(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, std::string text,
         const WidgetStyle& style, bool toggle);

    void setText(const std::string& text);
    void setSecondaryText(const std::string& text);
    void setMainTextColor(const VSTGUI::CColor& colour);
    void setFrameColor(const VSTGUI::CColor& colour);
    void setActiveColor(const VSTGUI::CColor& colour);
    void setActiveFrameColor(const VSTGUI::CColor& colour);
    void setProgressColor(const VSTGUI::CColor& colour);
    void setTopLineColor(const VSTGUI::CColor& colour);
    void setBottomLineColor(const VSTGUI::CColor& colour);
    // The secondary text's colours, normal and active.
    void setTextColors(const VSTGUI::CColor& colour, const VSTGUI::CColor& activeColour);
    void setEnabled(bool enabled);
    void setDimmed(bool dimmed);
    // Negative: no progress shown; else the filled fraction, at most 1.
    void setProgress(double progress);

    const std::string& text() const { return text_; }
    const std::string& secondaryText() const { return secondaryText_; }
    const WidgetStyle& style() const { return style_; }
    bool isToggle() const { return toggle_; }
    bool isEnabled() const { return enabled_; }
    bool isDimmed() const { return dimmed_; }
    double progress() const { return progress_; }
    // Toggled on, or held down with the pressed look.
    bool isActive() const;

    DragCallback dragCallback;

    VSTGUI::CBaseObject* newCopy() const override { return new Chip(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
    void drawText(VSTGUI::CDrawContext* context, bool active);

    std::string text_;
    std::string secondaryText_;
    WidgetStyle style_;
    bool toggle_;
    bool enabled_ = true;
    bool dimmed_ = false;
    double progress_ = -1.0;
    VSTGUI::CColor topLine_{255, 255, 255, 0};
    VSTGUI::CColor bottomLine_{255, 255, 255, 0};
};

}  // namespace zelk::vst3::winui
