/*
 * Paints a frame over each learnable zone and turns left clicks into select or clear callbacks.
 * The zones name their targets, and a target is the index into the controller numbers, so the two
 * lists can be replaced separately. The setters only store state and ask for a redraw while the
 * overlay is open; show() repaints with whatever was stored before. Clicks change no assignment
 * here: a new number or selection appears once it comes back through the setters.
 */
#include "ui/dialogs/midi_learn_overlay.h"

#include <string>
#include <utility>

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

constexpr double kAssignedFillAlpha = 0.4;
constexpr double kPlainFrameAlpha = 128.0 / 255.0;
constexpr CColor kBadgeFrame{0xff, 0xff, 0xff, 191};
constexpr double kZoneRadius = 4;
constexpr double kBadgeRadius = 2.4;
constexpr double kBadgeFontSize = 9;
constexpr double kBadgeHalfHeight = 7;
constexpr double kBadgePadding = 3;

}  // namespace

// Starts hidden to match open = false; show() and hide() change the two together.
MidiLearnOverlay::MidiLearnOverlay(const CRect& size) : CView(size) { setVisible(false); }

void MidiLearnOverlay::RedrawWhenOpen() {
    if (open) invalid();
}

void MidiLearnOverlay::setZones(std::vector<MidiLearnZone> newZones) {
    zones = std::move(newZones);
    RedrawWhenOpen();
}

void MidiLearnOverlay::setCcNumbers(const std::vector<std::int32_t>& numbers) {
    // An unchanged list costs no repaint, so this can be called repeatedly with the same numbers.
    if (numbers == ccNumbers) return;
    ccNumbers = numbers;
    RedrawWhenOpen();
}

void MidiLearnOverlay::setSelectedTarget(std::int32_t target) {
    if (target == selectedTarget) return;
    selectedTarget = target;
    RedrawWhenOpen();
}

void MidiLearnOverlay::show() {
    if (open) return;
    open = true;
    setVisible(true);
    setMouseEnabled(true);
    invalid();
}

void MidiLearnOverlay::hide() {
    if (!open) return;
    open = false;
    setVisible(false);
    invalid();
}

// A target outside the list counts as unassigned: with three numbers, targets -1 and 3 both give
// 0. The sign is tested before the cast to an unsigned index.
std::int32_t MidiLearnOverlay::NumberOf(std::int32_t target) const {
    if (target < 0 || static_cast<std::size_t>(target) >= ccNumbers.size()) return 0;
    return ccNumbers[static_cast<std::size_t>(target)];
}

void MidiLearnOverlay::draw(CDrawContext* context) {
    if (!open) {
        setDirty(false);
        return;
    }
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    for (const MidiLearnZone& zone : zones) {
        const std::int32_t number = NumberOf(zone.target);
        const bool assigned = number != 0;
        const bool selected = zone.target == selectedTarget;
        if (assigned)
            FillRoundRect(context, zone.rect, kZoneRadius, ScaleAlpha(UiPalette::LearnHighlight, kAssignedFillAlpha));
        // The selected zone gets a frame 2 wide at full strength, the others one 1 wide at about
        // half alpha. The selection shows whether or not a number is assigned.
        StrokeInsetRoundRect(
            context, zone.rect, kZoneRadius,
            selected ? UiPalette::LearnHighlight : ScaleAlpha(UiPalette::LearnHighlight, kPlainFrameAlpha),
            selected ? 2.0 : 1.0);
        if (!assigned) continue;
        const std::string text = std::to_string(number);
        // The font must be set before the width is measured, as getStringWidth uses the current
        // one. A text 10 wide gives a badge 16 wide and 14 high, centred on the zone.
        context->setFont(MakeBoldFont(kBadgeFontSize));
        const double w = context->getStringWidth(text.c_str());
        const CPoint centre = zone.rect.getCenter();
        const CRect badge(centre.x - w / 2 - kBadgePadding, centre.y - kBadgeHalfHeight,
                          centre.x + w / 2 + kBadgePadding, centre.y + kBadgeHalfHeight);
        FillRoundRect(context, badge, kBadgeRadius, UiPalette::LearnHighlight);
        StrokeInsetRoundRect(context, badge, kBadgeRadius, kBadgeFrame, 1.0);
        context->setFontColor(kWhiteCColor);
        context->drawString(text.c_str(), badge, kCenterText);
    }
    setDirty(false);
}

void MidiLearnOverlay::onMouseWheelEvent(MouseWheelEvent& event) {
    // Consumed so that the wheel does not reach the controls underneath.
    if (open) event.consumed = true;
}

// Where zones overlap, the first in the list gets the click. A click between zones calls nothing
// but is still taken.
CMouseEventResult MidiLearnOverlay::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!open) return kMouseEventNotHandled;
    if (!buttons.isLeftButton()) return kMouseEventHandled;
    for (const MidiLearnZone& zone : zones) {
        if (!zone.rect.pointInside(where)) continue;
        const std::function<void(int)>& callback = buttons.isDoubleClick() ? onClear : onSelect;
        if (callback) callback(zone.target);
        // Leaves the loop without touching the iterator again, which matters if the callback
        // replaces the zones.
        break;
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

}  // namespace zelk::vst3::winui
