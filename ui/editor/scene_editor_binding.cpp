/*
 * Carries the scene editor's model to the dialog view and its name field, and the dialog's
 * callbacks back to the scene commands. The commands fill the public fields and then call Changed,
 * which pushes them to the views.
 */
#include "ui/editor/scene_editor_binding.h"

#include "ui/editor/editor_core.h"
#include "ui/editor/scene_commands.h"
#include "ui/editor/text_field_place.h"
#include "ui/widgets/draw_helpers.h"

namespace zelk::vst3 {

SceneEditorBinding::SceneEditorBinding(winui::SceneEditorDialog* view, VSTGUI::CTextEdit* nameEdit)
    : view_(view), nameEdit_(nameEdit) {}

void SceneEditorBinding::Connect(EditorCore& core) {
    if (view_ == nullptr) return;
    // The callbacks keep this pointer, so the core must outlive their use.
    EditorCore* owner = &core;
    view_->onClose = [owner] { CloseSceneEditor(*owner); };
    view_->onApply = [owner] { ApplySceneEditor(*owner); };
    view_->onPatternChoice = [owner](int pattern) { ChooseScenePattern(*owner, pattern); };
}

void SceneEditorBinding::Changed() {
    if (view_ == nullptr || nameEdit_ == nullptr) return;
    if (!open) {
        view_->hide();
        PlaceNameField();
        return;
    }
    view_->setSelectedPattern(selectedPattern);
    view_->setAccent(winui::RgbColor(accent));
    // The name is loaded only on opening or on a change of scene, so choosing a pattern does not
    // overwrite text being typed.
    if (!view_->isOpen() || view_->scene != scene) {
        if (nameEdit_->getText().getString() != name) nameEdit_->setText(name.c_str());
        // Shown first, because PlaceNameField puts the field away unless the dialog is open.
        view_->show(scene);
        PlaceNameField();
        nameEdit_->takeFocus();
    }
}

std::string SceneEditorBinding::NameText() const {
    return nameEdit_ != nullptr ? nameEdit_->getText().getString() : name;
}

void SceneEditorBinding::PlaceNameField() {
    if (nameEdit_ == nullptr) return;
    if (view_ != nullptr && view_->isOpen()) {
        ShowTextFieldAt(*nameEdit_, winui::SceneEditorNameRect(*view_));
    } else {
        PutAwayTextField(*nameEdit_);
    }
}

}  // namespace zelk::vst3
