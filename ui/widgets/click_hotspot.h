// An invisible area that calls a function when pressed.
#pragma once

#include <functional>

#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

// Calls a stored function when any mouse button is pressed and paints nothing. An empty onClick is
// skipped, yet the press is still consumed, and the result tells VSTGUI to send no move or release
// for it.
class ClickHotspot : public VSTGUI::CView {
public:
    explicit ClickHotspot(const VSTGUI::CRect& rect) : CView(rect) {}

    std::function<void()> onClick;

    VSTGUI::CBaseObject* newCopy() const override { return new ClickHotspot(*this); }
    void draw(VSTGUI::CDrawContext*) override { setDirty(false); }
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint&, const VSTGUI::CButtonState&) override {
        if (onClick) onClick();
        return VSTGUI::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
};

}  // namespace zelk::vst3::winui
