// The chip styles of the sequencer panel, each made from the one before it
// in the panel's table: base, and from it resync, scene, menu, alert and
// grid; the lane chips' style stands on its own.
#pragma once

#include "ui/widgets/widget_style.h"

namespace zelk::vst3 {

struct SequencerChipStyles {
    winui::WidgetStyle base;
    winui::WidgetStyle resync;
    winui::WidgetStyle scene;
    winui::WidgetStyle menu;
    winui::WidgetStyle alert;
    winui::WidgetStyle grid;
    winui::WidgetStyle lane;
};

SequencerChipStyles MakeSequencerChipStyles();

}  // namespace zelk::vst3
