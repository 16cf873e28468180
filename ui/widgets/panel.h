// A panel's rounded background with its border.
#pragma once

#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

class Panel : public VSTGUI::CView {
public:
    Panel(const VSTGUI::CRect& rect, double cornerRadius);

    void draw(VSTGUI::CDrawContext* context) override;

private:
    double cornerRadius_;
};

}  // namespace zelk::vst3::winui
