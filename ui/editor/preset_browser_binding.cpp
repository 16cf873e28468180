/*
 * Joins the preset browser's model to its view and text field in both directions. The commands
 * fill the inherited model fields and call Changed, which pushes them to the view and then places
 * the name field. Clicks go the other way through the callbacks set in Connect, and typed text
 * through valueChanged into nameField. A null view or text field is skipped.
 */
#include "ui/editor/preset_browser_binding.h"

#include "ui/editor/preset_browser_commands.h"
#include "ui/editor/text_field_place.h"

namespace zelk::vst3 {

PresetBrowserBinding::PresetBrowserBinding(winui::PresetBrowser* view, VSTGUI::CTextEdit* nameEdit)
    : view_(view), nameEdit_(nameEdit) {
    // Without a text field nameField is not filled here, and the commands test it before they use
    // a typed name.
    if (nameEdit_ != nullptr) nameField = nameEdit_->getText().getString();
}

void PresetBrowserBinding::Connect(PresetBrowserCommands& commands) {
    commands_ = &commands;
    if (view_ == nullptr) return;
    // The callbacks keep this raw pointer, so the commands must outlive the view's use of them.
    PresetBrowserCommands* c = &commands;
    view_->onFolderClicked = [c](int row) { c->SelectPresetFolder(row); };
    view_->onPresetClicked = [c](int row) { c->LoadPresetFromBrowser(row); };
    view_->onDeletePreset = [c](int row) { c->DeletePresetFromBrowser(row); };
    view_->onNewFolder = [c] { c->CreatePresetFolder(); };
    view_->onDeleteFolder = [c](int row) { c->DeletePresetFolder(row); };
    view_->onClosed = [c] { c->ClosePresetBrowser(); };
    view_->onSave = [c] { c->SavePresetFromBrowser(); };
    view_->onDefaultName = [c] { c->UseDefaultName(); };
    view_->onUp = [c] { c->PresetFolderUp(); };
}

void PresetBrowserBinding::Changed() {
    if (view_ != nullptr) {
        if (!open) {
            view_->hide();
        } else {
            view_->setModeText(showBackRow, backEnabled, pathText);
            // show runs only on opening or a mode change; a browser already open in this mode just
            // gets new rows.
            if (!view_->isOpen() || view_->mode != mode)
                view_->show(mode, folderRows, fileRows, selectedFolderRow, highlightedName);
            else
                view_->setEntries(folderRows, fileRows, selectedFolderRow, highlightedName);
            view_->setOverwriteArmed(overwriteQuestion);
        }
    }
    PlaceNameField();
}

void PresetBrowserBinding::ScrollToRow(int row) {
    if (view_ != nullptr) view_->scrollToRow(row);
}

void PresetBrowserBinding::PlaceNameField() {
    if (nameEdit_ == nullptr) return;
    if (nameField && nameEdit_->getText().getString() != *nameField) nameEdit_->setText(nameField->c_str());
    if (nameFieldVisible && view_ != nullptr) {
        ShowTextFieldAt(*nameEdit_, view_->Layout().nameField);
    } else {
        PutAwayTextField(*nameEdit_);
    }
}

void PresetBrowserBinding::NameFieldEdited() {
    if (nameEdit_ == nullptr) return;
    const std::string typed = nameEdit_->getText().getString();
    // Text that PlaceNameField wrote itself equals nameField and is not reported, so an unchanged
    // name keeps an armed overwrite question.
    if (nameField && *nameField == typed) return;
    nameField = typed;
    if (commands_ != nullptr) commands_->NameFieldChanged();
}

void PresetBrowserBinding::valueChanged(VSTGUI::CControl* control) {
    if (control != nullptr && control == nameEdit_) NameFieldEdited();
}

}  // namespace zelk::vst3
