// The preset browser's rectangles, from the view rectangle alone, in
// unzoomed units; recomputed on every use.
#pragma once

#include "sdk/vstgui/cgeometry.h"

namespace zelk::vst3::winui {

inline constexpr double kBrowserRowHeight = 36.0;

struct PresetBrowserLayout {
    VSTGUI::CRect box, header;
    VSTGUI::CRect nameField, defaultName, save, close;  // the first three in save mode only
    VSTGUI::CRect list;
    double split = 0;
    VSTGUI::CRect leftHeader, rightHeader, newFolder, pathText;
    VSTGUI::CRect folderRows, backRow, presetRows;
};

PresetBrowserLayout LayoutPresetBrowser(const VSTGUI::CRect& view, bool showBackRow);

// Row n under the point in a rows area, or -1.
int RowAt(const VSTGUI::CRect& area, double scroll, int rowCount, const VSTGUI::CPoint& p);

// The scroll that keeps rows in their area: 0 .. rows x 36 - height.
double ClampScroll(double scroll, int rowCount, double areaHeight);

}  // namespace zelk::vst3::winui
