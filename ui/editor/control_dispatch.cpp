/*
 * Routes a control's tag and value to the code that handles it. The handlers stand in a fixed
 * table and are tried in turn until one returns true, so a new family of controls needs only an
 * entry there.
 */
#include "ui/editor/control_dispatch.h"

#include <array>

#include "ui/editor/menu_commands.h"
#include "ui/editor/midi_learn_commands.h"
#include "ui/editor/sample_controls.h"
#include "ui/editor/scene_controls.h"
#include "ui/editor/sequencer_edit_dispatch.h"
#include "ui/editor/sequencer_panel_commands.h"
#include "ui/editor/slot_control_dispatch.h"
#include "ui/editor/value_control_dispatch.h"

namespace zelk::vst3 {

namespace {

// The families in the order they are tried; a tag belongs to one family.
constexpr std::array kFamilies = {
    static_cast<ControlFamilyHandler>(&ApplySlotPadControl),
    static_cast<ControlFamilyHandler>(&CancelCopySlotForControl),
    static_cast<ControlFamilyHandler>(&ApplySlotControl),
    static_cast<ControlFamilyHandler>(&ApplyValueControl),
    static_cast<ControlFamilyHandler>(&ApplyMenuControl),
    static_cast<ControlFamilyHandler>(&ApplySequencerPanelControl),
    static_cast<ControlFamilyHandler>(&ApplySceneControl),
    static_cast<ControlFamilyHandler>(&ApplyMidiLearnControl),
    static_cast<ControlFamilyHandler>(&ApplySequencerEditControl),
    static_cast<ControlFamilyHandler>(&ApplySampleControl),
};

}  // namespace

// A true result claims the tag and ends the search, so a handler that returns true for a foreign
// tag would cut off the families after it. A tag nobody claims is dropped silently.
void DispatchControl(EditorCore& core, std::int32_t tag, double value) {
    for (const ControlFamilyHandler handler : kFamilies)
        if (handler(core, tag, value)) return;
}

}  // namespace zelk::vst3
