/*
 * Builds the widget that a table entry's family calls for and later fills it from the document.
 * The tag passed to each constructor links the two halves: ShowDocumentValue reads it back from
 * the control to find the document value, so one refresh function serves knobs, sliders and
 * displays alike.
 */
#include "ui/editor/value_control_factory.h"

#include <optional>
#include <string>

#include "ui/editor/control_tags.h"
#include "ui/editor/value_control_dispatch.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/h_slider.h"
#include "ui/widgets/knob.h"
#include "ui/widgets/mini_knob.h"
#include "ui/widgets/seg_display.h"

namespace zelk::vst3 {

using VSTGUI::CControl;

VSTGUI::CColor ColorFromRgba(std::uint32_t rgba) { return winui::RgbaColor(rgba); }

CControl* MakeValueControl(std::int32_t tag, const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener) {
    const ControlTagEntry* entry = FindValueControl(tag);
    if (entry == nullptr) return nullptr;
    // Optional, because an entry may have no default; the knob then keeps the one it was
    // constructed with. Only the two knob branches use it.
    const std::optional<std::int32_t> fallback = ValueControlDefault(*entry);
    switch (entry->family) {
        case ControlFamily::kSlotKnob:
        case ControlFamily::kRecordingKnob: {
            auto* knob = new winui::Knob(rect, listener, tag, static_cast<float>(entry->minimum),
                                         static_cast<float>(entry->maximum), ColorFromRgba(entry->accent),
                                         std::string(entry->label), entry->ticks);
            if (fallback) knob->setDefaultValue(*fallback);
            return knob;
        }
        case ControlFamily::kSlotMiniKnob:
        case ControlFamily::kMasterKnob: {
            auto* knob = new winui::MiniKnob(rect, listener, tag, entry->minimum, entry->maximum);
            if (fallback) knob->setDefaultValue(*fallback);
            return knob;
        }
        // The slider gets no range from the entry, unlike the other widgets, so a changed minimum
        // or maximum in the table does not reach it through this call.
        case ControlFamily::kSlotSlider:
            return new winui::HSlider(rect, listener, tag);
        case ControlFamily::kSlotSegment:
            // The channel's display is the large one.
            return new winui::SegDisplay(rect, listener, tag, entry->minimum, entry->maximum,
                                         tag == ControlTag::kChannel);
        // A tag can be in the table and still have a family with no widget here, so a found entry
        // does not guarantee a control.
        default:
            return nullptr;
    }
}

void ShowDocumentValue(CControl& control, const PresetRecord& preset, int slot) {
    const std::optional<std::int32_t> shown = ValueControlShownValue(preset, slot, control.getTag());
    // With no value for this tag and slot, the control keeps what it shows and is not redrawn.
    if (!shown) return;
    control.setValue(static_cast<float>(*shown));
    control.invalid();
}

}  // namespace zelk::vst3
