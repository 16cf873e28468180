/*
 * Makes a heap label whose back and frame have alpha 0, so what lies behind shows through, and
 * whose disabled mouse leaves clicks to the views beneath.
 */
#include "ui/editor/text_label_maker.h"

namespace zelk::vst3 {

VSTGUI::CTextLabel* MakeTextLabel(const VSTGUI::CRect& rect, const char* text, VSTGUI::CFontRef font,
                                  const VSTGUI::CColor& colour, VSTGUI::CHoriTxtAlign alignment) {
    auto* label = new VSTGUI::CTextLabel(rect, text);
    label->setFont(font);
    label->setFontColor(colour);
    label->setBackColor(VSTGUI::CColor{0xff, 0xff, 0xff, 0x00});
    label->setFrameColor(VSTGUI::CColor{0xff, 0xff, 0xff, 0x00});
    label->setHoriAlign(alignment);
    label->setMouseEnabled(false);
    return label;
}

}  // namespace zelk::vst3
