/*
 * Makes a text label behave as a push button whose only visual feedback is its font colour. The
 * highlighted flag doubles as the press state: a press sets it, moves update it as the pointer
 * enters or leaves, and a release reports a click only if it is still set. Cancelling clears it
 * without a report.
 */
#include "ui/widgets/text_button.h"

#include "ui/widgets/chip.h"

namespace zelk::vst3::winui {

using VSTGUI::CButtonState;
using VSTGUI::CMouseEventResult;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

// The zero alpha is what hides the label's background and frame; the white does not show.
constexpr VSTGUI::CColor kInvisible{255, 255, 255, 0};

}  // namespace

TextButton::TextButton(const CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag)
    : CTextLabel(rect, nullptr, nullptr, 0) {
    setListener(listener);
    setTag(tag);
    setBackColor(kInvisible);
    setFrameColor(kInvisible);
    setFontColor(normal_);
    setMouseEnabled(true);
}

void TextButton::setColors(const VSTGUI::CColor& normal, const VSTGUI::CColor& highlighted) {
    normal_ = normal;
    highlightedColour_ = highlighted;
    // Applied without a check for change, since the colours can differ while the state stays the
    // same.
    setFontColor(highlighted_ ? highlightedColour_ : normal_);
}

void TextButton::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    setFontColor(highlighted_ ? highlightedColour_ : normal_);
}

CMouseEventResult TextButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotImplemented;
    setHighlighted(true);
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult TextButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotImplemented;
    setHighlighted(getViewSize().pointInside(where));
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult TextButton::onMouseUp(CPoint& where, const CButtonState&) {
    if (!highlighted_) return VSTGUI::kMouseEventHandled;
    // Cleared before the report, so the listener finds the button back in its normal state.
    setHighlighted(false);
    // Tested again because the pointer may have left since the last move event.
    if (getViewSize().pointInside(where)) ReportClick(*this);
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult TextButton::onMouseCancel() {
    setHighlighted(false);
    return VSTGUI::kMouseEventHandled;
}

}  // namespace zelk::vst3::winui
