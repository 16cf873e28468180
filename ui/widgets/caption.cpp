/*
 * Draws a text in one of two ways: through DrawSpacedText when there is positive letter spacing,
 * otherwise through the toolkit's own string drawing. The setters redraw only when the text or the
 * dimming really changes.
 */
#include "ui/widgets/caption.h"

#include "ui/widgets/spaced_text.h"

namespace zelk::vst3::winui {
namespace {

constexpr float kDimmedOpacity = 0.2f;

}  // namespace

Caption::Caption(const VSTGUI::CRect& rect, std::string text, VSTGUI::CFontRef font, const VSTGUI::CColor& colour,
                 double letterSpacing, std::int32_t alignment)
    : CView(rect),
      text_(std::move(text)),
      font_(font),
      colour_(colour),
      letterSpacing_(letterSpacing),
      alignment_(alignment) {
    // A caption only displays, so it takes no mouse input.
    setMouseEnabled(false);
}

void Caption::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    invalid();
}

void Caption::setDimmed(bool dimmed) {
    if (dimmed == dimmed_) return;
    dimmed_ = dimmed;
    invalid();
}

void Caption::draw(VSTGUI::CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const float opacity = context->getGlobalAlpha();
    // Scales the opacity already in force, so dimming adds to an enclosing fade; the old value is
    // put back after the text.
    if (dimmed_) context->setGlobalAlpha(opacity * kDimmedOpacity);
    context->setFont(font_);
    context->setFontColor(colour_);
    if (letterSpacing_ > 0)
        DrawSpacedText(context, text_, getViewSize(), letterSpacing_, alignment_);
    else
        context->drawString(text_, getViewSize(), ToolkitAlignment(alignment_), true);
    context->setGlobalAlpha(opacity);
    setDirty(false);
}

}  // namespace zelk::vst3::winui
