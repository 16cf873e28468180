/*
 * Draws a letter-spaced text in the middle of the view with a thin rule on either side. The text
 * is measured first, and that width sets where both rules end, so they follow each change of text.
 */
#include "ui/widgets/group_label.h"

#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {
namespace {

constexpr double kFontSize = 7.2;
constexpr double kLetterSpacing = 1.15;
constexpr double kGapToRules = 6.4;

}  // namespace

GroupLabel::GroupLabel(const VSTGUI::CRect& rect, std::string text) : CView(rect), text_(std::move(text)) {
    // The label is only decoration, so it takes no mouse input.
    setMouseEnabled(false);
}

void GroupLabel::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    invalid();
}

void GroupLabel::draw(VSTGUI::CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const VSTGUI::CRect& view = getViewSize();
    const FontPtr font = MakeSemiboldFont(kFontSize);
    // The font must be on the context before the width is measured below.
    context->setFont(font);
    context->setFontColor(UiPalette::GroupLabelText);
    // Without text the sum still drops one spacing: the rules stand 11.65 apart.
    const double width = text_.empty() ? -kLetterSpacing : SpacedTextWidth(context, text_, kLetterSpacing);
    DrawSpacedTextCentred(context, text_, view, kLetterSpacing);
    // In a view 100 wide with text 40 wide, x0 is 30, so the rules cover 0 to 23.6 and 76.4 to
    // 100.
    const double x0 = view.left + (view.getWidth() - width) / 2;
    const double ym = view.top + view.getHeight() / 2;
    context->setFillColor(UiPalette::GroupLabelText);
    context->drawRect(VSTGUI::CRect(view.left, ym - 0.5, x0 - kGapToRules, ym + 0.5), VSTGUI::kDrawFilled);
    context->drawRect(VSTGUI::CRect(x0 + width + kGapToRules, ym - 0.5, view.right, ym + 0.5), VSTGUI::kDrawFilled);
    setDirty(false);
}

}  // namespace zelk::vst3::winui
