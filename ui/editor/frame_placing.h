// Placing the window's views: a rectangle from its corner and size in the
// unzoomed window, and a view added to the frame in drawing order, handed
// back for the caller's plain pointer (the frame owns it).
#pragma once

#include "sdk/vstgui/cframe.h"

namespace zelk::vst3 {

inline VSTGUI::CRect Box(double x, double y, double w, double h) { return VSTGUI::CRect(x, y, x + w, y + h); }

template <class View>
View* Add(VSTGUI::CFrame& frame, View* view) {
    frame.addView(view);
    return view;
}

}  // namespace zelk::vst3
