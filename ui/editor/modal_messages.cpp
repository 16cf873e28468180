/*
 * Puts each question on the shared box by replacing its callbacks and text, then showing it.
 * UpdateModalTextEdit runs after each change and derives the field's place from the box's state
 * alone, so it can be called at any time. Typed text goes from the field through FieldTextChanged
 * into the box, which hands its text to the submit callback. The callbacks capture this object, so
 * it must outlive their use by the box.
 */
#include "ui/editor/modal_messages.h"

#include <utility>

#include "sdk/vstgui/cframe.h"
#include "ui/editor/dialog_stack.h"
#include "ui/editor/text_field_place.h"

namespace zelk::vst3 {

using winui::ModalDialog;

ModalMessages::ModalMessages(ModalDialog* box, VSTGUI::CTextEdit* field, StatusLine statusLine)
    : box_(box), field_(field), statusLine_(std::move(statusLine)) {}

void ModalMessages::ShowAlert(const std::string& title, const std::string& message) {
    if (box_ == nullptr) return;
    // Resets what an earlier prompt may have left, or a late field change could disable the button
    // of a box that needs no text.
    needsText_ = false;
    box_->setSubmitEnabled(true);
    box_->onSubmit = [this](const std::string&) { UpdateModalTextEdit(); };
    box_->onCancel = [this] { UpdateModalTextEdit(); };
    box_->show(winui::kModalAlert, title, message, "OK", "Cancel");
    UpdateModalTextEdit();
}

void ModalMessages::AskConfirm(const std::string& title, const std::string& message, const std::string& confirmLabel,
                               std::function<void()> onConfirm) {
    if (box_ == nullptr) return;
    needsText_ = false;
    box_->setSubmitEnabled(true);
    box_->onSubmit = [this, onConfirm = std::move(onConfirm)](const std::string&) {
        UpdateModalTextEdit();
        if (onConfirm) onConfirm();
    };
    box_->onCancel = [this] { UpdateModalTextEdit(); };
    box_->show(winui::kModalConfirm, title, message, confirmLabel, "Cancel");
    // Has to follow show, because it reads whether the box is open and of which kind; here it puts
    // away the field of a prompt just replaced.
    UpdateModalTextEdit();
}

void ModalMessages::AskPrompt(const std::string& title, const std::string& label, const std::string& confirmLabel,
                              const std::string& defaultText, std::function<void(const std::string&)> onConfirm,
                              bool requireNonEmpty) {
    if (box_ == nullptr || field_ == nullptr) return;
    needsText_ = requireNonEmpty;
    field_->setText(defaultText.c_str());
    box_->text = defaultText;
    // With text required, an empty default starts with the button disabled, while a default such
    // as "A" starts with it enabled.
    box_->setSubmitEnabled(!requireNonEmpty || !defaultText.empty());
    box_->onSubmit = [this, onConfirm = std::move(onConfirm)](const std::string& text) {
        // The field is settled before the caller's code runs, so a prompt opened from onConfirm
        // places its field last.
        UpdateModalTextEdit();
        if (onConfirm) onConfirm(text);
    };
    box_->onCancel = [this] { UpdateModalTextEdit(); };
    box_->show(winui::kModalPrompt, title, label, confirmLabel, "Cancel");
    UpdateModalTextEdit();
    field_->takeFocus();
}

void ModalMessages::ShowStatusText(const std::string& name, const std::string& value) {
    if (statusLine_) statusLine_(name, value);
}

void ModalMessages::FieldTextChanged() {
    if (box_ == nullptr || field_ == nullptr) return;
    box_->text = field_->getText().getString();
    if (needsText_) box_->setSubmitEnabled(!box_->text.empty());
}

void ModalMessages::valueChanged(VSTGUI::CControl* control) {
    if (control != nullptr && control == field_) FieldTextChanged();
}

void ModalMessages::UpdateModalTextEdit() {
    if (box_ == nullptr || field_ == nullptr) return;
    if (box_->isOpen() && box_->kind == winui::kModalPrompt) {
        ShowTextFieldAt(*field_, winui::ModalDialogFieldRect(*box_));
    } else {
        PutAwayTextField(*field_);
    }
}

// Closes without calling cancel or submit on the box, unlike CancelModal and ConfirmModal.
void ModalMessages::HideModalDialog() {
    if (box_ == nullptr) return;
    box_->hide();
    UpdateModalTextEdit();
}

bool ModalMessages::CancelModal() {
    if (box_ == nullptr || !box_->isOpen()) return false;
    if (field_ != nullptr) EndTextEdit(field_->getFrame());
    box_->cancel();
    return true;
}

bool ModalMessages::ConfirmModal() {
    if (box_ == nullptr || !box_->isOpen()) return false;
    // Ending the edit first lets the typed text reach the box and its button state before submit
    // reads them. The result is true for an open box whatever submit does.
    if (field_ != nullptr) EndTextEdit(field_->getFrame());
    box_->submit();
    return true;
}

}  // namespace zelk::vst3
