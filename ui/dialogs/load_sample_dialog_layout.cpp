/*
 * Derives the sample browser's rectangles from the view rectangle alone. The box is centred first,
 * and the other rectangles are then measured from its edges, so they move with it; nothing is kept
 * between calls.
 */
#include "ui/dialogs/load_sample_dialog_layout.h"

#include <algorithm>
#include <cmath>

namespace zelk::vst3::winui {

using VSTGUI::CRect;

LoadSampleDialogLayout LayoutLoadSampleDialog(const CRect& view) {
    LoadSampleDialogLayout l;
    const double width = 0.8 * view.getWidth();
    // The minimum takes over in views lower than 402, where 0.75 of the height drops under 301.5.
    const double height = std::max(0.75 * view.getHeight(), 301.5);
    const double left = view.left + (view.getWidth() - width) / 2.0;
    const double top = view.top + (view.getHeight() - height) / 2.0;
    l.box = CRect(left, top, left + width, top + height);
    const double L = l.box.left, T = l.box.top, R = l.box.right, B = l.box.bottom;
    l.title = CRect(L + 18, T + 8, R - 203, T + 44);
    l.levelBar = CRect(R - 195, T + 18, R - 117, T + 34);
    l.close = CRect(R - 99, T + 11, R - 18, T + 41);
    l.list = CRect(L + 8, T + 52, R - 8, B - 8);
    // Rounded down to a whole unit. A view 900 wide at 0 gives L = 90, R = 810 and a split of
    // floor(98 + 281.6) = 379.
    l.split = std::floor(L + 8 + 0.4 * (R - L - 16));
    l.leftHeader = CRect(L + 8, T + 52, l.split, T + 92);
    l.rightHeader = CRect(l.split, T + 52, R - 8, T + 92);
    l.add = CRect(l.split - 52, T + 60, l.split - 10, T + 84);
    l.channel = CRect(R - 111, T + 60, R - 53, T + 84);
    l.audition = CRect(R - 47, T + 60, R - 18, T + 84);
    // Starts 56 in, beside the column title, and ends at R - 119, 8 short of the channel button.
    l.pathText = CRect(l.rightHeader.left + 56, l.rightHeader.top, l.rightHeader.right - 111, l.rightHeader.bottom);
    l.folderRows = CRect(L + 8, T + 92, l.split, B - 8);
    l.upRow = CRect(l.split, T + 92, R - 8, T + 128);
    l.fileRows = CRect(l.split, T + 128, R - 8, B - 8);
    return l;
}

CRect LevelBarHitArea(const LoadSampleDialogLayout& layout) {
    // Works on a copy, and a negative inset grows it: 78 by 16 becomes 90 by 28.
    CRect r = layout.levelBar;
    r.inset(-6, -6);
    return r;
}

}  // namespace zelk::vst3::winui
