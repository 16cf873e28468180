// An overlay over the editor: hidden until shown; while open it takes the
// mouse, and no wheel turns anything beneath it.
#pragma once

#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

class OverlayView : public VSTGUI::CView {
public:
    explicit OverlayView(const VSTGUI::CRect& size);
    OverlayView(const OverlayView&) = default;

    bool isOpen() const { return open; }
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;

    bool open = false;

protected:
    // Opens and shows the overlay.
    void Reveal();
    // Closes and hides it.
    void Conceal();
};

}  // namespace zelk::vst3::winui
