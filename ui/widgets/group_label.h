// A spaced heading centred between two hairline rules.
#pragma once

#include <string>

#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

// Shows a text between two rules: setText asks for a repaint only when the text differs, and draw
// works out the layout from text_ and the view each time.
class GroupLabel : public VSTGUI::CView {
public:
    GroupLabel(const VSTGUI::CRect& rect, std::string text);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CBaseObject* newCopy() const override { return new GroupLabel(*this); }

private:
    std::string text_;
};

}  // namespace zelk::vst3::winui
