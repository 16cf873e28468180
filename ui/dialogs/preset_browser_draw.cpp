// How the preset browser looks.
#include "ui/dialogs/browser_row_list.h"
#include "ui/dialogs/overlay_drawing.h"
#include "ui/dialogs/preset_browser.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

constexpr CColor kTitle{0xdb, 0xdf, 0xe6, 217};
constexpr CColor kFieldFill{0x12, 0x15, 0x1b, 0xff};
constexpr CColor kFieldOutline{0x63, 0x6d, 0x78, 140};
constexpr CColor kQuietText{0x7f, 0x85, 0x92, 0xff};
constexpr CColor kPressedText{0x10, 0x10, 0x12, 0xff};
constexpr CColor kCloseFill{0x1d, 0x1f, 0x27, 0xff};
constexpr CColor kNewFill{0x1a, 0x1d, 0x25, 0xff};
constexpr CColor kDivider{0x76, 0x7e, 0x88, 51};
constexpr CColor kBackText{0xb8, 0xbe, 0xc8, 230};
constexpr CColor kRowRule{0x68, 0x70, 0x7a, 36};

// Sets the font and colour itself, because the context keeps whatever the previous drawing call
// left there.
void Spaced(CDrawContext* context, const char* text, const CRect& rect, const FontPtr& font, const CColor& colour,
            double spacing) {
    context->setFont(font);
    context->setFontColor(colour);
    DrawSpacedText(context, text, rect, spacing, kAlignLeft);
}

void Label(CDrawContext* context, const char* text, const CRect& rect, const FontPtr& font, const CColor& colour,
           CHoriTxtAlign align) {
    context->setFont(font);
    context->setFontColor(colour);
    context->drawString(text, rect, align);
}

}  // namespace

// Draws only the background of the name field, since the text belongs to the field laid over it.
// Those save-mode rectangles exist in load mode as well, so isSaveMode() decides whether they
// appear.
void PresetBrowser::DrawHeader(CDrawContext* context, const PresetBrowserLayout& l) {
    Spaced(context, isSaveMode() ? "SAVE PRESET AS" : "LOAD PRESET", l.header, MakeBoldFont(10.6), kTitle, 1.3);
    if (isSaveMode()) {
        FillRoundRect(context, l.nameField, 4, kFieldFill);
        StrokeInsetRoundRect(context, l.nameField, 4, kFieldOutline, 1);
        Spaced(context, "Default", l.defaultName, MakeSemiboldFont(10.6), kQuietText, 0.9);
        // The overwrite question outranks the press: while armed the button stays red at 0.85,
        // pressed or not. Otherwise a press lifts the accent from 0.85 to full strength.
        const CColor saveFill = overwriteArmed ? ScaleAlpha(UiPalette::AlertRed, 0.85)
                                               : ScaleAlpha(UiPalette::Accent, PressedOver(kPartSave) ? 1.0 : 0.85);
        FillRoundRect(context, l.save, 3, saveFill);
        StrokeInsetRoundRect(context, l.save, 3, UiPalette::Hairline, 1);
        Label(context, overwriteArmed ? "overwrite ?" : "Save", l.save, MakeSemiboldFont(11.2), kBlackCColor,
              kCenterText);
    }
    const bool closePressed = PressedOver(kPartClose);
    FillRoundRect(context, l.close, 3, closePressed ? UiPalette::Accent : kCloseFill);
    Label(context, "X  close", l.close, MakeSemiboldFont(11.2), closePressed ? kPressedText : kQuietText, kCenterText);
}

// Works from the back forwards: the list frame and header bands, then what lies on the bands, then
// the rows of each column with its own scroll offset.
void PresetBrowser::DrawColumns(CDrawContext* context, const PresetBrowserLayout& l) {
    StrokeInsetRoundRect(context, l.list, 4, UiPalette::Hairline, 1);
    DrawColumnHeader(context, l.leftHeader, "FOLDERS");
    DrawColumnHeader(context, l.rightHeader, "FILES");
    // The path and the NEW button sit inside the header bands, so they are drawn after
    // DrawColumnHeader.
    if (!pathText.empty())
        Label(context, pathText.c_str(), l.pathText, MakeSemiboldFont(10), ScaleAlpha(UiPalette::StatusText, 0.75),
              kLeftText);
    const bool newPressed = PressedOver(kPartNewFolder);
    FillRoundRect(context, l.newFolder, 2, newPressed ? UiPalette::Accent : kNewFill);
    context->setFont(MakeBoldFont(10.2));
    context->setFontColor(newPressed ? kPressedText : kQuietText);
    DrawSpacedTextCentred(context, "NEW", l.newFolder, 0.9);
    DrawHairline(context, CPoint(l.split, l.list.top), CPoint(l.split, l.list.bottom), kDivider);

    RowListStyle left;
    left.column = RowColumn::kFolders;
    left.split = l.split;
    // Folders are highlighted by index, so selectedFolder has to match the folder rows handed over
    // with it.
    left.selectedRow = selectedFolder;
    left.pressedRow = PressedRowOf(kPartFolderRow);
    DrawRowList(context, l.folderRows, folders, folderScroll, left);

    // The back row is not an entry of files: it stays put while the files scroll, and file indices
    // need no offset for it.
    if (showBackRow) {
        CColor back = kBackText;
        // Only the opacity changes, from 230 to 89 of 255, which fades the row while HitTest
        // ignores it.
        if (!backEnabled) back.alpha = 89;
        const CRect& r = l.backRow;
        Label(context, "\xE2\x86\x90", CRect(l.split + 10, r.top, r.right, r.bottom), MakeSemiboldFont(13), back,
              kLeftText);
        Label(context, "...", CRect(l.split + 34, r.top, r.right, r.bottom), MakeUiFont(14.4), back, kLeftText);
        // The back row ends at list.top + 76, so 75.5 centres a line one unit wide on its last
        // unit.
        DrawHairline(context, CPoint(l.split, l.list.top + 75.5), CPoint(l.list.right, l.list.top + 75.5), kRowRule);
    }

    RowListStyle right;
    right.split = l.split;
    // Files are highlighted by name instead of index, so the highlight follows the text in name
    // when setEntries brings a different order.
    right.highlightName = name;
    right.pressedRow = PressedRowOf(kPartPresetRow);
    right.emptyText = "No presets";
    DrawRowList(context, l.presetRows, files, fileScroll, right);
}

// Computes the layout once and hands it to both helpers. The dimmed box goes first because its
// fill would cover everything drawn before it.
void PresetBrowser::draw(CDrawContext* context) {
    if (!open) {
        // This override does not call the base draw, so it clears the dirty flag itself, on the
        // closed path too.
        setDirty(false);
        return;
    }
    const PresetBrowserLayout l = Layout();
    DrawDimmedBox(context, getViewSize(), l.box);
    DrawHeader(context, l);
    DrawColumns(context, l);
    setDirty(false);
}

}  // namespace zelk::vst3::winui
