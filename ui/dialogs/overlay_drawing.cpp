/*
 * Paints the parts that overlays share: the dimmed background with its box or titled panel, dialog
 * buttons, hairlines and column headers. The functions keep no state and set the colours and fonts
 * they need, but leave them set in the context. The two background functions also choose the draw
 * mode and cover the view, so they have to run before the contents are painted.
 */
#include "ui/dialogs/overlay_drawing.h"

#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

// Alpha 204 of 255, a dimming of 80 percent.
constexpr CColor kDimming{0, 0, 0, 204};
constexpr CColor kBoxOutline{0x7c, 0x84, 0x90, 102};
constexpr CColor kColumnHeaderFill{0x0a, 0x0c, 0x0f, 128};
constexpr CColor kColumnTitle{0xc7, 0xcd, 0xd6, 235};
constexpr CColor kColumnRule{0x76, 0x7e, 0x88, 56};
constexpr CColor kCloseLabel{0x7f, 0x85, 0x92, 0xff};

}  // namespace

void DrawDimmedBox(CDrawContext* context, const CRect& view, const CRect& box) {
    // Non-integral mode keeps fractional coordinates, which centred boxes and half unit lines
    // produce. It stays on for what the caller draws next.
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFillColor(kDimming);
    context->drawRect(view, kDrawFilled);
    FillRoundRect(context, box, 4, UiPalette::DialogFill);
    StrokeInsetRoundRect(context, box, 4, kBoxOutline, 1);
}

void DrawDialogPanel(CDrawContext* context, const CRect& view, const CRect& panel, const CColor& dimming,
                     const char* title, const CRect& titleRect) {
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFillColor(dimming);
    context->drawRect(view, kDrawFilled);
    FillRoundRect(context, panel, 10, UiPalette::DialogFill);
    StrokeInsetRoundRect(context, panel, 10, UiPalette::Hairline, 1);
    context->setFont(MakeBoldFont(13));
    context->setFontColor(UiPalette::TextPrimary);
    context->drawString(title, titleRect, kLeftText);
}

void DrawDialogButton(CDrawContext* context, const CRect& rect, const char* label, const DialogButtonLook& look) {
    CColor fill = UiPalette::ControlFill;
    // Highlighting wins over the other looks, for the fill as for the text colour.
    if (look.highlighted)
        fill = ScaleAlpha(UiPalette::Accent, 0.85);
    else if (!look.enabled)
        fill = ScaleAlpha(UiPalette::ControlFill, 0.6);
    FillRoundRect(context, rect, 4, fill);
    StrokeInsetRoundRect(context, rect, 4, UiPalette::Hairline, 1);
    CColor text = UiPalette::TextPrimary;
    if (look.highlighted)
        text = kBlackCColor;
    else if (look.close)
        text = kCloseLabel;
    // Applied last, so it halves the alpha of whichever colour was chosen above.
    if (!look.enabled) text.alpha = 128;
    context->setFont(MakeBoldFont(12));
    context->setFontColor(text);
    context->drawString(label, rect, kCenterText);
}

// The line is centred on the points given, so callers pass half units: at 91.5 it fills 91 to 92.
void DrawHairline(CDrawContext* context, CPoint from, CPoint to, const CColor& colour) {
    context->setFrameColor(colour);
    context->setLineWidth(1);
    context->drawLine(from, to);
}

void DrawColumnHeader(CDrawContext* context, const CRect& rect, const char* title) {
    context->setFillColor(kColumnHeaderFill);
    context->drawRect(rect, kDrawFilled);
    context->setFont(MakeBoldFont(11));
    context->setFontColor(kColumnTitle);
    DrawSpacedText(context, title, CRect(rect.left + 10, rect.top, rect.right, rect.bottom), 1.0, kAlignLeft);
    // Drawn after the fill, along the last unit inside the header, so it does not reach into the
    // rows below.
    DrawHairline(context, CPoint(rect.left, rect.bottom - 0.5), CPoint(rect.right, rect.bottom - 0.5), kColumnRule);
}

}  // namespace zelk::vst3::winui
