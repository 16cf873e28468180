// The top bar's buttons: a momentary chip with an optional drawn icon, an
// "on" state shown as an alert or in custom colours.
#pragma once

#include <cstdint>
#include <string>

#include "ui/widgets/pressable_control.h"
#include "ui/widgets/top_bar_icons.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

class TopBarChip : public PressableControl {
public:
    TopBarChip(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, std::string text,
               std::int32_t icon);

    void setOn(bool on);
    // Dims the text and icon.
    void setDimmed(bool dimmed);
    void setTextColor(const VSTGUI::CColor& colour);
    // Stored only; shows the next time the chip is drawn.
    void setAlert(bool alert);
    // Switches the custom colours on; always redraws.
    void setColors(const VSTGUI::CColor& fill, const VSTGUI::CColor& text);

    const std::string& text() const { return text_; }
    std::int32_t icon() const { return icon_; }
    bool isOn() const { return on_; }
    bool isDimmed() const { return dimmedText_; }

    VSTGUI::CBaseObject* newCopy() const override { return new TopBarChip(*this); }
    void draw(VSTGUI::CDrawContext* context) override;

private:
    std::string text_;
    std::int32_t icon_;
    bool on_ = false;
    bool alertStyle_ = false;
    bool customColours_ = false;
    bool dimmedText_ = false;
    VSTGUI::CColor textColour_ = UiPalette::TextDim;
    VSTGUI::CColor customFill_ = UiPalette::TopBarChipFill;
    VSTGUI::CColor customText_ = UiPalette::TextDim;
};

}  // namespace zelk::vst3::winui
