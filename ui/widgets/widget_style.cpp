/*
 * Builds chip styles by taking the record's defaults and overriding a few fields, so changing a
 * default in WidgetStyle also changes the styles here that do not set that field.
 */
#include "ui/widgets/widget_style.h"

namespace zelk::vst3::winui {

WidgetStyle MakeEditChipStyle() {
    WidgetStyle style;
    style.cornerRadius = 1.6;
    style.text = ScaleAlpha(UiPalette::TextMuted, 0.95);
    return style;
}

WidgetStyle MakeToggleChipStyle(const VSTGUI::CColor& activeFill) {
    WidgetStyle style;
    style.cornerRadius = 2.0;
    style.fontSize = 8.4;
    style.letterSpacing = 0.7;
    style.activeFill = activeFill;
    return style;
}

// The arguments replace the ordinary fill, frame and text; activeFill, activeFrame and activeText
// keep their defaults.
WidgetStyle MakeButtonChipStyle(const VSTGUI::CColor& fill, const VSTGUI::CColor& frame, const VSTGUI::CColor& text) {
    WidgetStyle style;
    style.cornerRadius = 2.4;
    style.fill = fill;
    style.frame = frame;
    style.text = text;
    return style;
}

WidgetStyle MakeSmallChipStyle() {
    WidgetStyle style;
    style.cornerRadius = 1.8;
    style.fontSize = 7.2;
    style.letterSpacing = 0.7;
    style.bold = false;
    style.frame = UiPalette::SwitchText;
    return style;
}

WidgetStyle MakeModeChipStyle() {
    WidgetStyle style;
    style.cornerRadius = 1.6;
    style.fontSize = 8.9;
    style.letterSpacing = 0.0;
    style.text = UiPalette::ModeChipText;
    return style;
}

}  // namespace zelk::vst3::winui
