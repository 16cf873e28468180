#include "ui/widgets/rule.h"

namespace zelk::vst3::winui {

Rule::Rule(const VSTGUI::CRect& rect, const VSTGUI::CColor& colour) : CView(rect), colour_(colour) {
    setMouseEnabled(false);
}

// Keeps the context's draw mode: a rule has whole-pixel edges.
void Rule::draw(VSTGUI::CDrawContext* context) {
    context->setFillColor(colour_);
    context->drawRect(getViewSize(), VSTGUI::kDrawFilled);
    setDirty(false);
}

}  // namespace zelk::vst3::winui
