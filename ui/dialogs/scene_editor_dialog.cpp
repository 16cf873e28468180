/*
 * Shows a small modal box for one scene, with a row for its name, numbered pattern chips and
 * Cancel, OK and close buttons. Drawing and hit testing both take their rectangles from
 * LayoutSceneEditorDialog, so they stay aligned. A mouse press stores a part and index, moves only
 * update how it looks, and the release acts if it lands on the same target. Results leave through
 * onClose, onApply and onPatternChoice; the dialog itself changes no scene.
 */
#include "ui/dialogs/scene_editor_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/dialogs/overlay_drawing.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

constexpr double kBoxWidth = 460;
constexpr double kBoxHeight = 236;
// The distance between the left edges of neighbouring chips; less the chip width it leaves a gap
// of 6 units.
constexpr double kChipPitch = 53.75;
constexpr double kChipWidth = 47.75;
constexpr CColor kDimming{0, 0, 0, 0x8c};
constexpr double kPressedAlpha = 0.85;
constexpr double kSelectedAlpha = 0.7;
constexpr double kHintAlpha = 0.78;

}  // namespace

// Centres a box of fixed size in the view and places everything by offsets from its corner. In a
// view 1000 wide starting at 0, c is 270, and the second chip starts at 270 + 18 + 53.75 = 341.75.
SceneEditorLayout LayoutSceneEditorDialog(const SceneEditorDialog& dialog) {
    const CRect& view = dialog.getViewSize();
    const double c = view.left + (view.getWidth() - kBoxWidth) / 2;
    const double b = view.top + (view.getHeight() - kBoxHeight) / 2;
    SceneEditorLayout layout;
    layout.box = CRect(c, b, c + kBoxWidth, b + kBoxHeight);
    layout.title = CRect(c + 18, b + 18, c + 352, b + 36);
    layout.close = CRect(c + 358, b + 14, c + 442, b + 40);
    layout.nameRow = CRect(c + 18, b + 50, c + 442, b + 82);
    layout.label = CRect(c + 18, b + 96, c + 442, b + 114);
    layout.hint = CRect(c + 18, b + 158, c + 442, b + 174);
    layout.cancel = CRect(c + 234, b + 188, c + 330, b + 218);
    layout.ok = CRect(c + 346, b + 188, c + 442, b + 218);
    for (int i = 0; i < kSceneEditorChipCount; ++i) {
        const double left = c + 18 + kChipPitch * i;
        layout.chips[static_cast<std::size_t>(i)] = CRect(left, b + 122, left + kChipWidth, b + 152);
    }
    return layout;
}

CRect SceneEditorNameRect(const SceneEditorDialog& dialog) { return LayoutSceneEditorDialog(dialog).nameRow; }

SceneEditorDialog::SceneEditorDialog(const CRect& size) : OverlayView(size), accent(UiPalette::AccentLight) {}

// Restores the state of no press, the same pair hitTest returns for a miss. It does not redraw;
// callers do that.
void SceneEditorDialog::ResetPress() {
    pressedPart = kNoPart;
    pressedIndex = -1;
    pressedInside = true;
}

// Takes a 0-based scene index. selectedPattern is kept from the last use, so set it separately if
// the dialog should open with another choice.
void SceneEditorDialog::show(std::int32_t sceneIndex) {
    scene = sceneIndex;
    ResetPress();
    Reveal();
}

void SceneEditorDialog::hide() {
    if (!open) return;
    ResetPress();
    Conceal();
}

// Unlike hide(), this reports the closing. The callback is copied first, so it can replace onClose
// while running, and it is called after hide(), when open is already false. Calling close() on a
// closed dialog still runs it.
void SceneEditorDialog::close() {
    const std::function<void()> callback = onClose;
    hide();
    if (callback) callback();
}

// Patterns count from 1; a value that matches no chip, such as 0, leaves them all unselected.
void SceneEditorDialog::setSelectedPattern(std::int32_t pattern) {
    if (selectedPattern == pattern) return;
    selectedPattern = pattern;
    invalid();
}

void SceneEditorDialog::setAccent(const CColor& colour) {
    if (accent == colour) return;
    accent = colour;
    invalid();
}

// Returns a part and an index, which is -1 for everything but chips, so comparing the whole pair
// also tells one chip from another.
std::pair<std::int32_t, std::int32_t> SceneEditorDialog::hitTest(const CPoint& where) const {
    const SceneEditorLayout layout = LayoutSceneEditorDialog(*this);
    if (layout.close.pointInside(where)) return {kClosePart, -1};
    if (layout.cancel.pointInside(where)) return {kCancelPart, -1};
    if (layout.ok.pointInside(where)) return {kOkPart, -1};
    for (int i = 0; i < kSceneEditorChipCount; ++i)
        if (layout.chips[static_cast<std::size_t>(i)].pointInside(where)) return {kChipPart, i};
    return {kNoPart, -1};
}

void SceneEditorDialog::DrawButton(CDrawContext* context, const CRect& rect, const char* text, std::int32_t part,
                                   bool primary) const {
    // A primary button is always highlighted, so OK looks the same pressed or not. Others light up
    // only while the pointer is over them during their own press.
    const bool highlighted = primary || (pressedPart == part && pressedIndex < 0 && pressedInside);
    DrawDialogButton(context, rect, text, {highlighted, true, part == kClosePart});
}

void SceneEditorDialog::draw(CDrawContext* context) {
    if (!open) {
        setDirty(false);
        return;
    }
    const SceneEditorLayout layout = LayoutSceneEditorDialog(*this);
    const std::string heading = "Scene " + std::to_string(scene + 1);
    DrawDialogPanel(context, getViewSize(), layout.box, kDimming, heading.c_str(), layout.title);
    DrawButton(context, layout.close, "X  close", kClosePart, false);

    FillRoundRect(context, layout.nameRow, 4, UiPalette::ControlFill);
    StrokeInsetRoundRect(context, layout.nameRow, 4, UiPalette::Hairline, 1.0);

    context->setFont(MakeUiFont(13));
    context->setFontColor(UiPalette::TextMuted);
    context->drawString("Set this scene patterns to:", layout.label, kLeftText);

    for (int i = 0; i < kSceneEditorChipCount; ++i) {
        const CRect& chip = layout.chips[static_cast<std::size_t>(i)];
        const bool selected = selectedPattern == i + 1;
        const bool pressed = pressedInside && pressedPart == kChipPart && pressedIndex == i;
        CColor fill = UiPalette::ControlFill;
        // Selection outranks the press, so pressing the selected chip does not change its colour.
        if (selected)
            fill = ScaleAlpha(accent, kSelectedAlpha);
        else if (pressed)
            fill = ScaleAlpha(UiPalette::Accent, kPressedAlpha);
        FillRoundRect(context, chip, 4, fill);
        StrokeInsetRoundRect(context, chip, 4, UiPalette::Hairline, 1.0);
        context->setFont(MakeSemiboldFont(12));
        context->setFontColor(selected || pressed ? kBlackCColor : UiPalette::TextMuted);
        context->drawString(std::to_string(i + 1).c_str(), chip, kCenterText);
    }

    context->setFont(MakeUiFont(11.5));
    context->setFontColor(ScaleAlpha(UiPalette::TextMuted, kHintAlpha));
    context->drawString("Unselected = no change", layout.hint, kLeftText);
    DrawButton(context, layout.cancel, "Cancel", kCancelPart, false);
    DrawButton(context, layout.ok, "OK", kOkPart, true);
    setDirty(false);
}

CMouseEventResult SceneEditorDialog::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!open) return kMouseEventNotHandled;
    if (!buttons.isLeftButton()) return kMouseEventHandled;
    // A press outside the box closes the dialog at once, without waiting for the release. The
    // return value tells the frame that no move or release events are needed for it.
    if (!LayoutSceneEditorDialog(*this).box.pointInside(where)) {
        close();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    const auto [part, index] = hitTest(where);
    // Empty space in the box arms nothing, but the press is still handled, so it does not reach
    // the editor.
    if (part != kNoPart) {
        pressedPart = part;
        pressedIndex = index;
        pressedInside = true;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult SceneEditorDialog::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!open || pressedPart == kNoPart || !buttons.isLeftButton()) return kMouseEventNotHandled;
    // Leaving the pressed target drops its highlight and returning restores it; the press itself
    // stays armed. Sliding from chip 2 to chip 3 never arms chip 3.
    const bool inside = hitTest(where) == std::pair{pressedPart, pressedIndex};
    if (inside != pressedInside) {
        pressedInside = inside;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult SceneEditorDialog::onMouseUp(CPoint& where, const CButtonState&) {
    if (!open) return kMouseEventNotHandled;
    const std::int32_t part = pressedPart;
    const std::int32_t index = pressedIndex;
    // The press is cleared before any callback runs, so a callback that reopens or hides the
    // dialog finds no stale press. The copies above keep the target for the comparison.
    ResetPress();
    invalid();
    // Tests the release point afresh instead of relying on pressedInside, which may be out of date
    // if no move event came before the release.
    if (part == kNoPart || hitTest(where) != std::pair{part, index}) return kMouseEventHandled;
    if (part == kClosePart || part == kCancelPart) {
        close();
    } else if (part == kOkPart) {
        // OK does not close the dialog; whoever handles onApply has to hide it.
        if (onApply) onApply();
    } else if (part == kChipPart) {
        // Passes the 1-based pattern number: chip index 0 reports 1. The highlight follows only
        // when setSelectedPattern is called.
        if (onPatternChoice) onPatternChoice(index + 1);
    }
    return kMouseEventHandled;
}

// A press the frame takes away leaves nothing armed.
CMouseEventResult SceneEditorDialog::onMouseCancel() {
    if (pressedPart == kNoPart) return kMouseEventHandled;
    ResetPress();
    invalid();
    return kMouseEventHandled;
}

}  // namespace zelk::vst3::winui
