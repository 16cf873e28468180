// What the editor does when a value control reports: the document field
// takes the whole-number value, the sampler block (or the recording
// settings) goes to the engine, the host hears of one or two changed slot
// parameters, and the status line names the value. Also what each value
// control shows for the document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "document/preset_record.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

struct StatusLine {
    std::string name;
    std::string value;
    bool operator==(const StatusLine&) const = default;
};

// The status line of a value control at value (for the master volume, the
// level in whole decibels); nothing for other tags.
std::optional<StatusLine> ControlValueText(std::int32_t tag, std::int32_t value);
void ShowControlValue(EditorCore& core, std::int32_t tag, std::int32_t value);

// valueChanged's work for a value control's report of value; false, and
// nothing done, for every other tag.
bool ApplyValueControl(EditorCore& core, std::int32_t tag, double value);

// The value a control shows for the document: the field limited to what
// the control can show (the root key's two digits), or for the master
// volume its knob position.
std::optional<std::int32_t> ValueControlShownValue(const PresetRecord& preset, int slot, std::int32_t tag);

}  // namespace zelk::vst3
