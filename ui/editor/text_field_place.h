// An overlay's text field shown over its place in the overlay, or put away:
// only made invisible and deaf, so showing it again shows it.
#pragma once

#include "sdk/vstgui/ctextedit.h"

namespace zelk::vst3 {

inline void ShowTextFieldAt(VSTGUI::CTextEdit& field, const VSTGUI::CRect& rect) {
    field.setViewSize(rect, true);
    field.setMouseableArea(rect);
    field.setMouseEnabled(true);
    field.setVisible(true);
    field.invalid();
}

inline void PutAwayTextField(VSTGUI::CTextEdit& field) {
    if (!field.isVisible()) return;
    field.looseFocus();
    field.setVisible(false);
    field.setMouseEnabled(false);
}

}  // namespace zelk::vst3
