/*
 * Holds the scrolling and press handling that concrete browsers build on, with the geometry left
 * to their HitTest. Press records the part and row hit, onMouseMoved compares them with what is
 * under the pointer now, and ReleasePress ends the press and says whether it counts. The scroll
 * offsets grow downwards from 0 and pass through ClampScroll whenever they change after opening.
 */
#include "ui/dialogs/browser_overlay.h"

#include "ui/dialogs/callback_copy.h"
#include "ui/dialogs/preset_browser_layout.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

BrowserOverlay::BrowserOverlay(const CRect& size) : OverlayView(size) {}

void BrowserOverlay::Open() {
    folderScroll = 0;
    fileScroll = 0;
    Reveal();
}

void BrowserOverlay::hide() {
    if (!open) return;
    ResetPressed();
    Conceal();
}

CMouseEventResult BrowserOverlay::Dismiss() {
    hide();
    // Called after hide, so the callback already finds the browser closed.
    Call(onClosed);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void BrowserOverlay::ResetPressed() {
    pressedPart = 0;
    pressedRow = -1;
    pressedInside = true;
}

void BrowserOverlay::Press(const BrowserHit& hit) {
    pressedPart = hit.part;
    pressedRow = hit.row;
    pressedInside = true;
    invalid();
}

bool BrowserOverlay::ReleasePress(const CPoint& where, BrowserHit& pressed) {
    // Copied out before the reset, which would otherwise wipe the values the comparison below
    // needs.
    pressed = {pressedPart, pressedRow};
    ResetPressed();
    if (pressed.part == 0) return false;
    invalid();
    return HitTest(where) == pressed;
}

void BrowserOverlay::ScrollFileIntoView(std::int32_t row, const CRect& fileRows) {
    if (!open || row < 0 || static_cast<std::size_t>(row) >= files.size()) return;
    const double height = fileRows.getHeight();
    const double y = kBrowserRowHeight * row;
    if (y >= fileScroll && y + kBrowserRowHeight <= fileScroll + height) return;
    // Moves by the least amount: a row below the view ends at the bottom edge, a row above starts
    // at the top edge. With a height of 200, a row ending at 260 gives an offset of 60.
    const double wanted = y >= fileScroll ? y + kBrowserRowHeight - height : y;
    fileScroll = ClampScroll(wanted, static_cast<int>(files.size()), height);
    invalid();
}

void BrowserOverlay::ScrollColumnAt(const CPoint& p, double delta, const CRect& fileRows, const CRect& folderRows) {
    if (fileRows.pointInside(p)) {
        // A positive delta lowers the offset and so moves towards the first row.
        fileScroll = ClampScroll(fileScroll - delta, static_cast<int>(files.size()), fileRows.getHeight());
    } else if (folderRows.pointInside(p)) {
        folderScroll = ClampScroll(folderScroll - delta, static_cast<int>(folders.size()), folderRows.getHeight());
    } else {
        return;
    }
    invalid();
}

CMouseEventResult BrowserOverlay::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!open || pressedPart == 0 || !(buttons & kLButton)) return kMouseEventNotHandled;
    // The row counts as well as the part, so sliding to the same part of a neighbouring row is
    // outside.
    const bool inside = HitTest(where) == BrowserHit{pressedPart, pressedRow};
    if (inside != pressedInside) {
        pressedInside = inside;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult BrowserOverlay::onMouseCancel() {
    ResetPressed();
    invalid();
    return kMouseEventHandled;
}

}  // namespace zelk::vst3::winui
