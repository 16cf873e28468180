// Whether a point hits a rectangle, as every overlay tests its parts.
#pragma once

#include "sdk/vstgui/cgeometry.h"

namespace zelk::vst3::winui {

// Left and top edges inside, right and bottom outside.
inline bool Contains(const VSTGUI::CRect& r, const VSTGUI::CPoint& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace zelk::vst3::winui
