// The sample editor's rectangles, from the view rectangle alone, in
// unzoomed units; recomputed on every use.
#pragma once

#include <array>

#include "sdk/vstgui/cgeometry.h"

namespace zelk::vst3::winui {

inline constexpr double kWaveformPanelHeight = 301.5;
inline constexpr double kMarkerStripHeight = 18.0;
inline constexpr int kRateButtonCount = 4;
inline constexpr std::array<int, kRateButtonCount> kResampleRates = {20000, 16000, 10000, 8000};

struct WaveformDialogLayout {
    VSTGUI::CRect panel, title, history, saveSelection, undo, redo, close;
    VSTGUI::CRect wave, info, volume, play, gainLabel, gainBox, nameLabel, nameBox, resampleLabel;
    std::array<VSTGUI::CRect, kRateButtonCount> rates;
    VSTGUI::CRect lowerRate, trim;

    // The wave area less its marker strip.
    VSTGUI::CRect Plot() const {
        return VSTGUI::CRect(wave.left, wave.top + kMarkerStripHeight, wave.right, wave.bottom);
    }
};

WaveformDialogLayout LayoutWaveformDialog(const VSTGUI::CRect& view);

}  // namespace zelk::vst3::winui
