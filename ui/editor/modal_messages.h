// The editor's three questions on its one modal box: ShowAlert, AskConfirm
// and AskPrompt, with the prompt's text field laid over the box while a
// prompt is open. A new question replaces the open one, whose callbacks
// never run; without the box nothing is shown and a callback is dropped
// uncalled, so nothing destructive runs unasked. The window installs it as
// the core's messages and hands the field's changes (tag 5011) here.
#pragma once

#include <functional>
#include <string>

#include "sdk/vstgui/ccontrol.h"
#include "sdk/vstgui/ctextedit.h"
#include "ui/dialogs/modal_dialog.h"
#include "ui/editor/editor_services.h"

namespace zelk::vst3 {

class ModalMessages : public EditorMessages, public VSTGUI::IControlListener {
public:
    using StatusLine = std::function<void(const std::string& name, const std::string& value)>;

    // Either may be missing; both stay owned by the frame.
    ModalMessages(winui::ModalDialog* box, VSTGUI::CTextEdit* field, StatusLine statusLine = {});

    void ShowAlert(const std::string& title, const std::string& message) override;
    void AskConfirm(const std::string& title, const std::string& message, const std::string& confirmLabel,
                    std::function<void()> onConfirm) override;
    void AskPrompt(const std::string& title, const std::string& label, const std::string& confirmLabel,
                   const std::string& defaultText, std::function<void(const std::string&)> onConfirm,
                   bool requireNonEmpty) override;
    void ShowStatusText(const std::string& name, const std::string& value) override;

    // The field's edit ended: its text becomes the box's; a prompt that
    // needs text can be confirmed exactly while it has some.
    void FieldTextChanged();
    void valueChanged(VSTGUI::CControl* control) override;
    // The field over the open prompt's field rectangle, else put away.
    void UpdateModalTextEdit();
    void HideModalDialog();
    // Escape and Return on the box when it is the top layer: the edit in the
    // field ends first, so Return while typing confirms what was typed.
    // False when the box is not open.
    bool CancelModal();
    bool ConfirmModal();

    winui::ModalDialog* Box() const { return box_; }

private:
    winui::ModalDialog* box_;
    VSTGUI::CTextEdit* field_;
    StatusLine statusLine_;
    bool needsText_ = false;
};

}  // namespace zelk::vst3
