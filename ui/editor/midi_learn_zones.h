// Where the MIDI-learn overlays mark their controls: the 19 sampler-panel
// controls and the eight scene chips, each grown by 3 on every side.
#pragma once

#include <vector>

#include "sdk/vstgui/cgeometry.h"
#include "sdk/vstgui/cview.h"
#include "ui/dialogs/midi_learn_overlay.h"

namespace zelk::vst3 {

// Window units: over the sampler panel, and over the scene row.
VSTGUI::CRect SamplerLearnOverlayRect();
VSTGUI::CRect SceneLearnOverlayRect();

// A control's rectangle grown by 3 on every side.
VSTGUI::CRect MidiLearnZoneRect(const VSTGUI::CRect& control);
std::vector<winui::MidiLearnZone> SamplerLearnZones();
// Scene chip i (tag 3400 + i) among the views is SCENE i + 1; a chip that
// is not there is left out.
std::vector<winui::MidiLearnZone> SceneLearnZones(const std::vector<VSTGUI::CView*>& views);

}  // namespace zelk::vst3
