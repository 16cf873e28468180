// A text that acts as a momentary button, lit while pressed.
#pragma once

#include <cstdint>

#include "sdk/vstgui/ctextlabel.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

// Keeps its pressed look and its press state in one flag, so changing the highlight from outside
// during a press also decides whether the release counts as a click.
class TextButton : public VSTGUI::CTextLabel {
public:
    TextButton(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag);

    // The font colour follows the current highlighted state.
    void setColors(const VSTGUI::CColor& normal, const VSTGUI::CColor& highlighted);
    // Does nothing when the state is unchanged; otherwise it switches the font colour and sends no
    // notification.
    void setHighlighted(bool highlighted);

    // The copy takes over both colours and the current highlight.
    VSTGUI::CBaseObject* newCopy() const override { return new TextButton(*this); }
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;

private:
    VSTGUI::CColor normal_ = UiPalette::TextDim;
    VSTGUI::CColor highlightedColour_ = UiPalette::TextPrimary;
    bool highlighted_ = false;
};

}  // namespace zelk::vst3::winui
