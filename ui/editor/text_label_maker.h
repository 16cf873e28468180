// A plain text label of the window: transparent back and frame, the mouse
// disabled.
#pragma once

#include "sdk/vstgui/ctextlabel.h"

namespace zelk::vst3 {

// Not yet added to a frame; the caller hands the one reference on.
VSTGUI::CTextLabel* MakeTextLabel(const VSTGUI::CRect& rect, const char* text, VSTGUI::CFontRef font,
                                  const VSTGUI::CColor& colour, VSTGUI::CHoriTxtAlign alignment);

}  // namespace zelk::vst3
