/*
 * Shows one question at a time and turns mouse input into a single answer. show() stores the
 * texts, wraps the message and reveals the box; a press then arms a button and a release over that
 * same button fires it. Confirm goes through submit(), while close, cancel and a click outside the
 * box go through cancel(). Both hide the box before calling back, so a callback can open the next
 * question. Painting and hit testing compute the same layout from the current fields, so they
 * agree on where things are.
 */
#include "ui/dialogs/modal_dialog.h"

#include <cmath>

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/dialogs/overlay_drawing.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

// Alpha 153 of 255, a dimming of 60 percent.
constexpr CColor kDimming{0, 0, 0, 153};

}  // namespace

// Depends on lines already being wrapped, since their number sets the height of the box.
ModalDialogLayout LayoutModalDialog(const ModalDialog& box) {
    return LayoutModalDialog(box.getViewSize(), box.kind, box.lines.size(), box.confirmLabel, box.cancelLabel);
}

CRect ModalDialogFieldRect(const ModalDialog& box) { return LayoutModalDialog(box).field; }

ModalDialog::ModalDialog(const CRect& size) : OverlayView(size) {}

void ModalDialog::show(ModalDialogKind newKind, const std::string& newTitle, const std::string& newMessage,
                       const std::string& newConfirmLabel, const std::string& newCancelLabel) {
    kind = newKind;
    title = newTitle;
    message = newMessage;
    confirmLabel = newConfirmLabel;
    cancelLabel = newCancelLabel;
    lines = WrapText(message);
    // Forgets a press made on the previous question, so that its release cannot answer the new
    // one.
    pressed = kNoButton;
    pressedInside = true;
    Reveal();
}

void ModalDialog::hide() {
    if (!open) return;
    pressed = kNoButton;
    pressedInside = true;
    Conceal();
}

// Hiding comes before the callback; the other way round, a question opened by the callback would
// be closed at once. There is no check of open here, so a call on a closed box still calls back;
// cancelIfOpen() is for callers that do not know the state.
void ModalDialog::cancel() {
    const std::function<void()> callback = onCancel;
    hide();
    if (callback) callback();
}

void ModalDialog::cancelIfOpen() {
    if (open) cancel();
}

void ModalDialog::submit() {
    if (!open || !submitEnabled) return;
    const std::function<void(const std::string&)> callback = onSubmit;
    // The text is copied as well, so the callback gets what stood there at submission even if the
    // field changes during closing.
    const std::string submitted = text;
    hide();
    if (callback) callback(submitted);
}

void ModalDialog::setSubmitEnabled(bool enabled) {
    if (submitEnabled == enabled) return;
    submitEnabled = enabled;
    invalid();
}

CRect ModalDialog::ButtonRect(const ModalDialogLayout& layout, std::int32_t button) const {
    switch (button) {
        case kCloseButton:
            return layout.close;
        case kCancelButton:
            return layout.cancel;
        case kConfirmButton:
            return layout.confirm;
        default:
            // An empty rectangle contains no point, so an unknown button is never hit.
            return CRect();
    }
}

void ModalDialog::DrawButton(CDrawContext* context, const CRect& rect, const std::string& label, std::int32_t button,
                             bool primary) const {
    // submitEnabled concerns the confirm button alone. As the primary button it is highlighted
    // whenever enabled, pressed or not; the others light up only while held with the pointer over
    // them.
    const bool enabled = button != kConfirmButton || submitEnabled;
    const bool highlighted = enabled && (primary || (pressed == button && pressedInside));
    DrawDialogButton(context, rect, label.c_str(), {highlighted, enabled, button == kCloseButton});
}

void ModalDialog::draw(CDrawContext* context) {
    if (!open) {
        setDirty(false);
        return;
    }
    const ModalDialogLayout layout = LayoutModalDialog(*this);
    DrawDialogPanel(context, getViewSize(), layout.box, kDimming, title.c_str(), layout.title);
    DrawButton(context, layout.close, "X  close", kCloseButton, false);

    context->setFont(MakeUiFont(13));
    context->setFontColor(UiPalette::TextMuted);
    CRect line(layout.message.left, layout.message.top, layout.message.right, layout.message.top + kModalLineHeight);
    // The local text hides the member of the same name. The prompt's own text is not painted here,
    // only the field's background.
    for (const std::string& text : lines) {
        context->drawString(text.c_str(), line, kLeftText);
        line.offset(0, kModalLineHeight);
    }
    if (kind == kModalPrompt) {
        FillRoundRect(context, layout.field, 4, UiPalette::ControlFill);
        StrokeInsetRoundRect(context, layout.field, 4, UiPalette::Hairline, 1);
    }
    if (kind != kModalAlert) DrawButton(context, layout.cancel, cancelLabel, kCancelButton, false);
    DrawButton(context, layout.confirm, confirmLabel, kConfirmButton, true);
    setDirty(false);
}

CMouseEventResult ModalDialog::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!open) return kMouseEventNotHandled;
    if (!buttons.isLeftButton()) return kMouseEventHandled;
    const ModalDialogLayout layout = LayoutModalDialog(*this);
    // A press outside the box answers at once, on the press, and asks for no further events
    // because the box has closed.
    if (!layout.box.pointInside(where)) {
        cancel();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    std::int32_t hit = kNoButton;
    if (layout.close.pointInside(where))
        hit = kCloseButton;
    else if (kind != kModalAlert && layout.cancel.pointInside(where))
        hit = kCancelButton;
    else if (submitEnabled && layout.confirm.pointInside(where))
        hit = kConfirmButton;
    if (hit != kNoButton) {
        pressed = hit;
        pressedInside = true;
        invalid();
    }
    return kMouseEventHandled;
}

// Follows the armed button only, and repaints just when the pointer crosses its edge. Dragging
// back onto the button lights it again.
CMouseEventResult ModalDialog::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!open || pressed == kNoButton || !buttons.isLeftButton()) return kMouseEventNotHandled;
    const bool inside = ButtonRect(LayoutModalDialog(*this), pressed).pointInside(where);
    if (inside != pressedInside) {
        pressedInside = inside;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult ModalDialog::onMouseUp(CPoint& where, const CButtonState&) {
    if (!open) return kMouseEventNotHandled;
    // The press is copied and reset before the answer goes out, because the callback may show
    // another question. If submitting was disabled between press and release, submit() does
    // nothing and the box stays open.
    const std::int32_t button = pressed;
    pressed = kNoButton;
    pressedInside = true;
    invalid();
    if (button == kNoButton || !ButtonRect(LayoutModalDialog(*this), button).pointInside(where))
        return kMouseEventHandled;
    if (button == kConfirmButton)
        submit();
    else
        cancel();
    return kMouseEventHandled;
}

CMouseEventResult ModalDialog::onMouseCancel() {
    // A press the platform took away must not stay armed for a later release.
    if (pressed != kNoButton || !pressedInside) {
        pressed = kNoButton;
        pressedInside = true;
        invalid();
    }
    return kMouseEventHandled;
}

}  // namespace zelk::vst3::winui
