// The value controls made from the control-tag table, so the panel
// builders give only a rectangle, and set from the document, so the panel
// refresh gives only the slot.
#pragma once

#include <cstdint>

#include "document/preset_record.h"
#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/ccontrol.h"

namespace zelk::vst3 {

VSTGUI::CColor ColorFromRgba(std::uint32_t rgba);

// A new control for a value tag (knob, mini knob, slider or seven-segment
// display, with its range, label, look and double-click default), holding
// one reference for the caller; null for tags that are no value control.
// For the sliders rect is the track.
VSTGUI::CControl* MakeValueControl(std::int32_t tag, const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener);

// Gives the control the document's value for its tag and redraws it.
void ShowDocumentValue(VSTGUI::CControl& control, const PresetRecord& preset, int slot);

}  // namespace zelk::vst3
