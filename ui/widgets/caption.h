// A static text with its own font, colour, letter spacing and alignment;
// dimmed, it draws at a fifth of its opacity.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/cfont.h"
#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

class Caption : public VSTGUI::CView {
public:
    // Keeps its own reference to the font; alignment 0 left, 1 centre, 2 right.
    Caption(const VSTGUI::CRect& rect, std::string text, VSTGUI::CFontRef font, const VSTGUI::CColor& colour,
            double letterSpacing, std::int32_t alignment);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setDimmed(bool dimmed);
    bool isDimmed() const { return dimmed_; }
    VSTGUI::CFontRef getFont() const { return font_.get(); }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CBaseObject* newCopy() const override { return new Caption(*this); }

private:
    std::string text_;
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> font_;
    VSTGUI::CColor colour_;
    double letterSpacing_;
    std::int32_t alignment_;
    bool dimmed_ = false;
};

}  // namespace zelk::vst3::winui
