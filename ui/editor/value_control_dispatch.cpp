/*
 * Looks a tag up in the control-tag table and lets the entry decide the rest: which preset field a
 * reported value is written to, which push hands it to the engine and how the status line words
 * it. Each write stores the value before the push, because the push receives only the core and no
 * value. ValueControlShownValue goes the other way, from the document to what a control displays.
 * A tag without an entry ends each path early and changes nothing.
 */
#include "ui/editor/value_control_dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/editor/editor_core.h"
#include "ui/widgets/value_steps.h"

namespace zelk::vst3 {

namespace {

std::int32_t RoundHalfAway(double v) { return static_cast<std::int32_t>(std::lround(v)); }

// kPerMille counts tenths of a percent, so 505 becomes "50.5%". Decibels carry a sign in each
// case: 3 gives "+3 dB" and 0 gives "+0 dB". The buffer holds the longest 32-bit result of each
// format.
std::string FormatValue(StatusFormat format, std::int32_t value) {
    char text[32];
    switch (format) {
        case StatusFormat::kPerMille:
            std::snprintf(text, sizeof text, "%.1f%%", value * 0.1);
            break;
        case StatusFormat::kDecibels:
            std::snprintf(text, sizeof text, "%+d dB", static_cast<int>(value));
            break;
        case StatusFormat::kDecimal:
        case StatusFormat::kNone:
            std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
            break;
    }
    return text;
}

}  // namespace

std::optional<StatusLine> ControlValueText(std::int32_t tag, std::int32_t value) {
    const ControlTagEntry* entry = FindValueControl(tag);
    if (entry == nullptr) return std::nullopt;
    return StatusLine{std::string(entry->statusName), FormatValue(entry->format, value)};
}

void ShowControlValue(EditorCore& core, std::int32_t tag, std::int32_t value) {
    if (const std::optional<StatusLine> line = ControlValueText(tag, value)) core.Status(line->name, line->value);
}

// True means that the tag belongs to a value control, not that something changed: a slot without
// the field and a kNone target also return true.
bool ApplyValueControl(EditorCore& core, std::int32_t tag, double value) {
    const ControlTagEntry* entry = FindValueControl(tag);
    if (entry == nullptr) return false;
    PresetRecord& preset = core.Document().samplerDocument;
    const std::int32_t iv = RoundHalfAway(value);
    switch (entry->target) {
        case ValueTarget::kSlotField: {
            std::int32_t* field = ValueControlField(preset, core.SelectedSlotIndex(), *entry);
            if (field == nullptr) return true;
            *field = iv;
            core.PushSamplerState();
            ShowControlValue(core, tag, iv);
            break;
        }
        case ValueTarget::kRecordingField: {
            // The recording settings go to the engine on their own path, not
            // in the sampler block.
            *ValueControlField(preset, core.SelectedSlotIndex(), *entry) = iv;
            core.PushRecordingInput();
            ShowControlValue(core, tag, iv);
            break;
        }
        case ValueTarget::kMasterLevel: {
            // Converts the unrounded report rather than iv, so a position between two whole knob
            // steps still counts. The document and the status line get decibels, not the knob
            // position.
            const std::int32_t db = winui::MasterDbFromKnob(value / winui::kMasterKnobMaximum);
            preset.master_output_db = db;
            core.PushSamplerState();
            ShowControlValue(core, tag, db);
            break;
        }
        case ValueTarget::kNone:
            break;
    }
    return true;
}

std::optional<std::int32_t> ValueControlShownValue(const PresetRecord& preset, int slot, std::int32_t tag) {
    const ControlTagEntry* entry = FindValueControl(tag);
    if (entry == nullptr) return std::nullopt;
    // The document holds decibels here, so the level is turned back into a knob fraction. Clamping
    // the fraction keeps a level beyond the knob's travel at its end stop.
    if (entry->target == ValueTarget::kMasterLevel) {
        const double fraction = std::clamp(winui::KnobFromMasterDb(preset.master_output_db), 0.0, 1.0);
        return RoundHalfAway(fraction * winui::kMasterKnobMaximum);
    }
    const std::int32_t* field = ValueControlField(preset, slot, *entry);
    if (field == nullptr) return std::nullopt;
    // Limits only the returned copy; the document keeps its value. With a range of 0 to 99, a
    // field of 120 shows as 99. The entry's minimum must not exceed its maximum, as std::clamp
    // requires.
    return std::clamp(*field, entry->minimum, entry->maximum);
}

}  // namespace zelk::vst3
