/*
 * Shows a name and, straight after it, a value on one line. Text changes all pass through
 * setTexts, which asks for a redraw only when something differs, and draw then reads the two
 * stored strings.
 */
#include "ui/widgets/last_changed_label.h"

#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {
namespace {

constexpr double kFontSize = 8.0;
constexpr double kValueGap = 5.0;

}  // namespace

LastChangedLabel::LastChangedLabel(const VSTGUI::CRect& rect) : CView(rect) { setMouseEnabled(false); }

void LastChangedLabel::setTexts(const std::string& name, const std::string& value) {
    if (name == name_ && value == value_) return;
    name_ = name;
    value_ = value;
    invalid();
}

// Passes the stored name back in by reference; setTexts then assigns it to itself, which leaves it
// unchanged.
void LastChangedLabel::setValueText(const std::string& value) { setTexts(name_, value); }

void LastChangedLabel::clear() { setTexts({}, {}); }

void LastChangedLabel::draw(VSTGUI::CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    // The name gates the whole line: a value without a name is not drawn.
    if (!name_.empty()) {
        const FontPtr font = MakeSemiboldFont(kFontSize);
        context->setFont(font);
        context->setFontColor(UiPalette::TextDim);
        VSTGUI::CRect box = getViewSize();
        context->drawString(name_, box, VSTGUI::kLeftText, true);
        if (!value_.empty()) {
            // The name's width is measured in the font set above, so the font has to be chosen
            // first.
            box.offset(context->getStringWidth(name_) + kValueGap, 0);
            context->setFontColor(UiPalette::StatusText);
            context->drawString(value_, box, VSTGUI::kLeftText, true);
        }
    }
    setDirty(false);
}

}  // namespace zelk::vst3::winui
