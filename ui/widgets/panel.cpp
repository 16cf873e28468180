/*
 * Paints a rounded background that takes no mouse input, filling it first and then stroking the
 * border on top with the same corner radius so that the two shapes follow each other.
 */
#include "ui/widgets/panel.h"

#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

Panel::Panel(const VSTGUI::CRect& rect, double cornerRadius) : CView(rect), cornerRadius_(cornerRadius) {
    setMouseEnabled(false);
}

void Panel::draw(VSTGUI::CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    FillRoundRect(context, getViewSize(), cornerRadius_, UiPalette::DialogFill);
    StrokeInsetRoundRect(context, getViewSize(), cornerRadius_, UiPalette::PanelBorder, 1.0);
    setDirty(false);
}

}  // namespace zelk::vst3::winui
