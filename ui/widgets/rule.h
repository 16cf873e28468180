// A filled rectangle: dividers and the slot activity bars.
#pragma once

#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

class Rule : public VSTGUI::CView {
public:
    Rule(const VSTGUI::CRect& rect, const VSTGUI::CColor& colour);

    void draw(VSTGUI::CDrawContext* context) override;

private:
    VSTGUI::CColor colour_;
};

}  // namespace zelk::vst3::winui
