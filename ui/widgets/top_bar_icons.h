// The small icons drawn by the top bar's chips, in the colour given.
#pragma once

#include <cstdint>

#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/cdrawcontext.h"
#include "sdk/vstgui/cgeometry.h"

namespace zelk::vst3::winui {

enum TopBarIcon : std::int32_t {
    kIconNone = 0,
    kIconUndo = 1,
    kIconRedo = 2,
    kIconFloppy = 3,
    kIconBars = 4,
    kIconKeyboard = 5,
    kIconDot = 6,
};

// Width and height of an icon's box.
VSTGUI::CPoint TopBarIconSize(std::int32_t icon);

// A hook-shaped arrow whose head points left (undo) or right (redo).
void DrawHookArrow(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, bool left, const VSTGUI::CColor& colour,
                   double width);
// Icon 6, the dot, takes its own colours from on; the others use colour.
void DrawTopBarIcon(VSTGUI::CDrawContext* context, std::int32_t icon, const VSTGUI::CRect& rect,
                    const VSTGUI::CColor& colour, bool on);

}  // namespace zelk::vst3::winui
