/*
 * Draws a two-state lamp that ignores the mouse. setOn stores the state and requests a redraw only
 * on a change, so repeating the same state costs nothing; draw picks the lit or the off look from
 * it.
 */
#include "ui/widgets/led.h"

#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {
namespace {

constexpr double kLitRadius = 1.0;
constexpr double kOffRadius = 2.0;
constexpr float kOffOpacity = 0.7f;

}  // namespace

Led::Led(const VSTGUI::CRect& rect) : CView(rect) { setMouseEnabled(false); }

void Led::setOn(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    invalid();
}

void Led::draw(VSTGUI::CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const VSTGUI::CRect& view = getViewSize();
    if (lit_) {
        FillGradientRoundRect(context, view, kLitRadius, UiPalette::LedOnLight, UiPalette::LedOnDark);
    } else {
        const float opacity = context->getGlobalAlpha();
        // Scales the opacity already in force instead of replacing it, so an outer fade still
        // applies, and puts it back afterwards.
        context->setGlobalAlpha(opacity * kOffOpacity);
        FillRoundRect(context, view, kOffRadius, UiPalette::LedOffFill);
        StrokeInsetRoundRect(context, view, kOffRadius, UiPalette::LedBorder, 1.0);
        context->setGlobalAlpha(opacity);
    }
    setDirty(false);
}

}  // namespace zelk::vst3::winui
