/*
 * Derives the browser's rectangles from the view and maps points and scroll offsets to rows.
 * Drawing and hit testing share these results, so a changed offset here moves both.
 */
#include "ui/dialogs/preset_browser_layout.h"

#include <algorithm>
#include <cmath>

namespace zelk::vst3::winui {

using VSTGUI::CRect;

PresetBrowserLayout LayoutPresetBrowser(const CRect& view, bool showBackRow) {
    PresetBrowserLayout l;
    const double width = 0.8 * view.getWidth();
    // The box takes three quarters of the view's height but at least 301.5 units, a floor that
    // applies to views lower than 402.
    const double height = std::max(0.75 * view.getHeight(), 301.5);
    const double left = view.left + (view.getWidth() - width) / 2.0;
    const double top = view.top + (view.getHeight() - height) / 2.0;
    l.box = CRect(left, top, left + width, top + height);
    l.header = CRect(l.box.left + 18, l.box.top + 8, l.box.right - 18, l.box.top + 44);
    const double bandTop = l.box.top + 11;
    const double bandBottom = l.box.top + 41;
    l.nameField = CRect(l.header.left + 122, bandTop, l.header.left + 328, bandBottom);
    l.defaultName = CRect(l.header.left + 353, bandTop, l.header.left + 408, bandBottom);
    l.save = CRect(l.header.right - 187, bandTop, l.header.right - 91, bandBottom);
    l.close = CRect(l.header.right - 81, bandTop, l.header.right, bandBottom);
    l.list = CRect(l.box.left + 8, l.box.top + 52, l.box.right - 8, l.box.bottom - 8);
    // Rounded down to a whole unit: a list from 108 with width 784 splits at 421, not 421.6.
    l.split = std::floor(l.list.left + 0.4 * l.list.getWidth());
    l.leftHeader = CRect(l.list.left, l.list.top, l.split, l.list.top + 40);
    l.rightHeader = CRect(l.split, l.list.top, l.list.right, l.list.top + 40);
    l.newFolder = CRect(l.split - 52, l.list.top + 8, l.split - 10, l.list.top + 32);
    l.pathText = CRect(l.split + 54, l.list.top, l.list.right - 10, l.list.top + 40);
    l.folderRows = CRect(l.list.left, l.list.top + 40, l.split, l.list.bottom);
    // Without a back row the rectangle stays empty and the files start 36 units higher.
    if (showBackRow) l.backRow = CRect(l.split, l.list.top + 40, l.list.right, l.list.top + 76);
    l.presetRows = CRect(l.split, l.list.top + 40 + (showBackRow ? 36 : 0), l.list.right, l.list.bottom);
    return l;
}

int RowAt(const CRect& area, double scroll, int rowCount, const VSTGUI::CPoint& p) {
    if (!area.pointInside(p)) return -1;
    // With scroll 50, a point 30 below the top gives 80 / 36, so row 2. Space below the last row
    // yields -1.
    const double n = std::floor((p.y - area.top + scroll) / kBrowserRowHeight);
    return n >= 0 && n < rowCount ? static_cast<int>(n) : -1;
}

double ClampScroll(double scroll, int rowCount, double areaHeight) {
    // Ten rows in 200 units scroll at most 160; rows that all fit give 0, which keeps the clamp's
    // bounds in order.
    const double most = std::max(0.0, kBrowserRowHeight * rowCount - areaHeight);
    return std::clamp(scroll, 0.0, most);
}

}  // namespace zelk::vst3::winui
