// Placing the window's views: a rectangle from its corner and size in the
// unzoomed window, a view added to the frame in drawing order, handed back
// for the caller's plain pointer (the frame owns it), and a view resized.
#pragma once

#include "sdk/vstgui/cframe.h"

namespace zelk::vst3 {

inline VSTGUI::CRect Box(double x, double y, double w, double h) { return VSTGUI::CRect(x, y, x + w, y + h); }

template <class View>
View* Add(VSTGUI::CFrame& frame, View* view) {
    frame.addView(view);
    return view;
}

// A view given a new size and mouse area; an unchanged or missing one is left alone.
inline void ResizeView(VSTGUI::CView* view, const VSTGUI::CRect& size) {
    if (view == nullptr || view->getViewSize() == size) return;
    view->setViewSize(size);
    view->setMouseableArea(size);
}

}  // namespace zelk::vst3
