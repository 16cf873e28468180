// The sample browser's rectangles, from the view rectangle alone, in
// unzoomed units; recomputed on every use.
#pragma once

#include "sdk/vstgui/cgeometry.h"

namespace zelk::vst3::winui {

struct LoadSampleDialogLayout {
    VSTGUI::CRect box, title, levelBar, close, list;
    double split = 0;
    VSTGUI::CRect leftHeader, rightHeader, add, channel, audition, pathText;
    VSTGUI::CRect folderRows, upRow, fileRows;
};

LoadSampleDialogLayout LayoutLoadSampleDialog(const VSTGUI::CRect& view);

// The level bar's hit area: the bar grown by 6 on every side.
VSTGUI::CRect LevelBarHitArea(const LoadSampleDialogLayout& layout);

}  // namespace zelk::vst3::winui
