// The look the overlays share: the dimmed window behind a framed box or
// panel, hairlines, the browsers' column headers and the dialogs' buttons.
#pragma once

#include "sdk/vstgui/cdrawcontext.h"

namespace zelk::vst3::winui {

// Dims the whole view, then fills and frames the box (radius 4).
void DrawDimmedBox(VSTGUI::CDrawContext* context, const VSTGUI::CRect& view, const VSTGUI::CRect& box);
// The dialogs' panel (radius 10) over the view dimmed by dimming, with its
// title at the left of titleRect.
void DrawDialogPanel(VSTGUI::CDrawContext* context, const VSTGUI::CRect& view, const VSTGUI::CRect& panel,
                     const VSTGUI::CColor& dimming, const char* title, const VSTGUI::CRect& titleRect);
// A dialog's button: accent when highlighted, faded when disabled; the
// close button's label is quieter.
struct DialogButtonLook {
    bool highlighted = false;
    bool enabled = true;
    bool close = false;
};
void DrawDialogButton(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, const char* label,
                      const DialogButtonLook& look);
void DrawHairline(VSTGUI::CDrawContext* context, VSTGUI::CPoint from, VSTGUI::CPoint to, const VSTGUI::CColor& colour);
// A column's header band: the spaced title and a rule along its bottom.
void DrawColumnHeader(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, const char* title);

}  // namespace zelk::vst3::winui
