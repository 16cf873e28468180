// The style record a panel builder hands to a chip, copied by value.
#pragma once

#include <cstdint>

#include "sdk/vstgui/ccolor.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

struct WidgetStyle {
    double cornerRadius = 2.0;
    double fontSize = 7.9;
    double letterSpacing = 0.6;
    bool bold = true;  // bold face, else semibold
    VSTGUI::CColor fill = UiPalette::ControlFill;
    VSTGUI::CColor frame = UiPalette::Hairline;
    VSTGUI::CColor text = UiPalette::TextMuted;
    VSTGUI::CColor activeFill = UiPalette::ControlFill;
    VSTGUI::CColor activeFrame = UiPalette::ActiveBorder;
    VSTGUI::CColor activeText = UiPalette::ActiveText;
    VSTGUI::CColor progressFill = ScaleAlpha(UiPalette::Accent, 0.7);
    std::int32_t alignment = kAlignCentre;
    double textInset = 0.0;
    bool dropdownMark = false;
    double topInset = 0.0;
    double rightInset = 0.0;
    bool pressedLook = true;
    double secondaryFontSize = 8.8;
    VSTGUI::CColor secondaryText = UiPalette::TextDim;
    VSTGUI::CColor secondaryActiveText = UiPalette::TextDim;
};

// The sampler panel's "EDIT" chip.
WidgetStyle MakeEditChipStyle();
// The sampler panel's other chips: toggles (mute, solo), the sample
// command buttons, the small settings chips and the loop mode chip.
WidgetStyle MakeToggleChipStyle(const VSTGUI::CColor& activeFill);
WidgetStyle MakeButtonChipStyle(const VSTGUI::CColor& fill, const VSTGUI::CColor& frame, const VSTGUI::CColor& text);
WidgetStyle MakeSmallChipStyle();
WidgetStyle MakeModeChipStyle();

}  // namespace zelk::vst3::winui
