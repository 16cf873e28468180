/*
 * Places the sample editor's panel, 80 % of the view's width and of fixed height, in the middle of
 * the view. The top row hangs from the panel's right edge and the lower rows from its left, while
 * the title, wave and info stretch with the width.
 */
#include "ui/dialogs/waveform_dialog_layout.h"

namespace zelk::vst3::winui {

using VSTGUI::CRect;

namespace {

// From one rate button's left edge to the next: 67.6 of button and a gap of 12.
constexpr double kRatePitch = 79.6;
constexpr double kRateWidth = 67.6;

}  // namespace

WaveformDialogLayout LayoutWaveformDialog(const CRect& view) {
    WaveformDialogLayout l;
    const double width = 0.8 * view.getWidth();
    // A view 1000 wide starting at 0 gives a panel from 100 to 900.
    const double L = view.left + (view.getWidth() - width) / 2.0;
    const double T = view.top + (view.getHeight() - kWaveformPanelHeight) / 2.0;
    const double R = L + width;
    l.panel = CRect(L, T, R, T + kWaveformPanelHeight);
    l.title = CRect(L + 18, T + 8, R - 497, T + 44);
    l.history = CRect(R - 489, T + 11, R - 379, T + 41);
    l.saveSelection = CRect(R - 371, T + 11, R - 211, T + 41);
    l.undo = CRect(R - 203, T + 11, R - 159, T + 41);
    l.redo = CRect(R - 151, T + 11, R - 107, T + 41);
    l.close = CRect(R - 99, T + 11, R - 18, T + 41);
    l.wave = CRect(L + 20, T + 56, R - 20, T + 180);
    l.info = CRect(L + 20, T + 183, R - 20, T + 194);
    l.volume = CRect(L + 20, T + 193, L + 98, T + 209);
    l.play = CRect(L + 20, T + 212, L + 98, T + 285);
    l.gainLabel = CRect(L + 110, T + 212, L + 180, T + 242);
    l.gainBox = CRect(L + 192, T + 212, L + 288, T + 242);
    l.nameLabel = CRect(L + 300, T + 212, L + 338, T + 242);
    l.nameBox = CRect(L + 350, T + 212, L + 538, T + 242);
    l.resampleLabel = CRect(L + 110, T + 255, L + 180, T + 285);
    for (int i = 0; i < kRateButtonCount; ++i) {
        // The fourth button ends at L + 498.4, 12 before lowerRate, so a change of pitch or count
        // must move lowerRate and trim too.
        const double left = L + 192 + kRatePitch * i;
        l.rates[static_cast<std::size_t>(i)] = CRect(left, T + 255, left + kRateWidth, T + 285);
    }
    l.lowerRate = CRect(L + 510.4, T + 255, L + 663.8, T + 285);
    l.trim = CRect(L + 675.8, T + 255, L + 730.2, T + 285);
    return l;
}

}  // namespace zelk::vst3::winui
