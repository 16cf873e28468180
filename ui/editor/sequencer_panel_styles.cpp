/*
 * Builds the set of styles that the panel's chips are drawn with. The base is filled first and
 * then copied by value, so a change in MakeBase reaches each derived style except where a field is
 * set again after the copy. The lane style starts from a default WidgetStyle instead, so fields it
 * leaves out keep that type's defaults and not the base's.
 */
#include "ui/editor/sequencer_panel_styles.h"

#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3 {

using winui::ScaleAlpha;
using winui::UiPalette;
using winui::WidgetStyle;

namespace {

// Fully transparent, so an inactive lane chip shows no frame.
constexpr VSTGUI::CColor kNoColour{0xff, 0xff, 0xff, 0x00};

WidgetStyle MakeBase() {
    WidgetStyle s;
    s.cornerRadius = 2.0;
    s.fontSize = 9.0;
    s.letterSpacing = 0.0;
    s.bold = false;
    s.fill = UiPalette::LaneBackground;
    s.frame = UiPalette::GridLine;
    s.text = UiPalette::TextDim;
    s.progressFill = ScaleAlpha(UiPalette::AccentLight, 0.7);
    return s;
}

WidgetStyle MakeLane() {
    WidgetStyle s;
    s.cornerRadius = 1.8;
    s.fontSize = 9.6;
    s.letterSpacing = 0.6;
    s.bold = false;
    s.fill = UiPalette::DialogFill;
    s.frame = kNoColour;
    s.text = UiPalette::TextDim;
    // The same fill as when inactive: a selected lane chip stands out by its frame and text colour
    // alone.
    s.activeFill = UiPalette::DialogFill;
    s.activeFrame = UiPalette::LaneChipActiveFrame;
    s.activeText = UiPalette::TextPrimary;
    s.alignment = winui::kAlignLeft;
    s.textInset = 6.4;
    s.topInset = 3.2;
    s.rightInset = 4.0;
    s.pressedLook = false;
    s.secondaryFontSize = 8.8;
    return s;
}

}  // namespace

SequencerChipStyles MakeSequencerChipStyles() {
    SequencerChipStyles styles;
    styles.base = MakeBase();

    // The copy must come before the changes, as it overwrites all fields.
    styles.resync = styles.base;
    styles.resync.progressFill = ScaleAlpha(UiPalette::AccentLight, 0.8);

    styles.scene = styles.base;
    styles.scene.activeFill = ScaleAlpha(UiPalette::AccentLight, 0.7);
    styles.scene.activeFrame = UiPalette::GridLine;
    styles.scene.activeText = UiPalette::ActiveText;

    styles.menu = styles.base;
    styles.menu.alignment = winui::kAlignLeft;
    styles.menu.textInset = 8.0;
    styles.menu.dropdownMark = true;
    styles.menu.text = UiPalette::TextBright;

    styles.alert = styles.base;
    // Differs from the scene style only in the colour of the active fill.
    styles.alert.activeFill = ScaleAlpha(UiPalette::AlertRed, 0.7);
    styles.alert.activeFrame = UiPalette::GridLine;
    styles.alert.activeText = UiPalette::ActiveText;

    styles.grid = styles.base;
    styles.grid.fill = UiPalette::LaneBackground;
    styles.grid.activeFill = ScaleAlpha(UiPalette::Accent, 0.5);
    styles.grid.activeFrame = UiPalette::Accent;
    styles.grid.activeText = UiPalette::WindowBackground;

    styles.lane = MakeLane();
    return styles;
}

}  // namespace zelk::vst3
