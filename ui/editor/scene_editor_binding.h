// The scene editor's model as the scene commands fill it, shown on the
// dialog view and its name field, and the dialog's callbacks led to the
// commands. The window makes one with the views it built.
#pragma once

#include <string>

#include "sdk/vstgui/ctextedit.h"
#include "ui/dialogs/scene_editor_dialog.h"
#include "ui/dialogs/scene_editor_model.h"

namespace zelk::vst3 {

class EditorCore;

class SceneEditorBinding : public SceneEditorModel {
public:
    // Both views stay owned by the frame; the name field may be missing.
    SceneEditorBinding(winui::SceneEditorDialog* view, VSTGUI::CTextEdit* nameEdit);
    void Connect(EditorCore& core);

    void Changed() override;
    std::string NameText() const override;
    // Puts the name field over the open dialog's name row, or away.
    void PlaceNameField();

private:
    winui::SceneEditorDialog* view_;
    VSTGUI::CTextEdit* nameEdit_;
};

}  // namespace zelk::vst3
