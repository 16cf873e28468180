/*
 * Switches an overlay between hidden and shown, keeping the open flag and the view's visibility in
 * step; derived dialogs go through Reveal and Conceal.
 */
#include "ui/dialogs/overlay_view.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

OverlayView::OverlayView(const CRect& size) : CView(size) { setVisible(false); }

void OverlayView::onMouseWheelEvent(MouseWheelEvent& event) {
    if (open) event.consumed = true;
}

void OverlayView::Reveal() {
    open = true;
    setVisible(true);
    setMouseEnabled(true);
    invalid();
}

void OverlayView::Conceal() {
    open = false;
    setVisible(false);
    invalid();
}

}  // namespace zelk::vst3::winui
