// The window's overlays over the panels, added last so they draw on top:
// the settings dialog, the popup list, the chord memory panel, the scene
// editor and the preset browser, each with its name field, the sample
// editor with its name field, the sample browser, the About box, then the
// modal box with the prompt's field. While built, the core asks its
// questions on the box and fills the browsers, and the dialog stack knows
// their layers. The frame owns the views; the editor keeps plain pointers.
#pragma once

#include <optional>

#include "sdk/vstgui/ccontrol.h"
#include "sdk/vstgui/cframe.h"
#include "sdk/vstgui/ctextedit.h"
#include "ui/dialogs/chord_memory_panel.h"
#include "ui/dialogs/load_sample_dialog.h"
#include "ui/dialogs/modal_dialog.h"
#include "ui/dialogs/preset_browser.h"
#include "ui/dialogs/scene_editor_dialog.h"
#include "ui/dialogs/waveform_dialog.h"
#include "ui/editor/chord_memory_binding.h"
#include "ui/editor/dialog_stack.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/menu_overlays.h"
#include "ui/editor/modal_messages.h"
#include "ui/editor/preset_browser_binding.h"
#include "ui/editor/sample_browser_binding.h"
#include "ui/editor/sample_editor_binding.h"
#include "ui/editor/scene_editor_binding.h"

namespace zelk::vst3 {

class EditorOverlays {
public:
    // The text fields report to the listener (the editor), which hands
    // their changes back through TextFieldChanged.
    void Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, EditorCore& core,
               ModalMessages::StatusLine statusLine, DialogStack& stack);
    // Before the frame lets its views go: the core's questions and browser
    // go back to the window-less ones.
    void Forget(EditorCore& core, EditorMessages* windowless, DialogStack& stack);
    bool Built() const { return messages_.has_value(); }

    // The name field's and the prompt field's edit ended; false for any other control.
    bool TextFieldChanged(VSTGUI::CControl* control);
    // The overlays cover the window at its height; the fields follow.
    void FitToHeight(double height);
    // A field left visible after its dialog closed is put away.
    void PutAwayClosedFields(EditorCore& core);

    ModalMessages* Messages() { return messages_ ? &*messages_ : nullptr; }
    winui::ModalDialog* Box() const { return box_; }
    VSTGUI::CTextEdit* PromptField() const { return promptField_; }
    winui::PresetBrowser* PresetBrowserView() const { return presetBrowser_; }
    winui::ChordMemoryPanel* ChordMemoryPanelView() const { return chordMemory_; }
    VSTGUI::CTextEdit* PresetNameField() const { return presetNameField_; }
    winui::WaveformDialog* SampleEditorView() const { return waveformDialog_; }
    VSTGUI::CTextEdit* SampleNameField() const { return sampleNameField_; }
    winui::LoadSampleDialog* SampleBrowserView() const { return loadSampleDialog_; }
    MenuOverlays& Menus() { return menus_; }
    winui::SceneEditorDialog* SceneEditorView() const { return sceneEditor_; }
    VSTGUI::CTextEdit* SceneNameField() const { return sceneNameField_; }

private:
    void RegisterLayers(EditorCore& core, DialogStack& stack);
    void BuildChordMemory(VSTGUI::CFrame& frame, EditorCore& core, DialogStack& stack);

    winui::SceneEditorDialog* sceneEditor_ = nullptr;
    VSTGUI::CTextEdit* sceneNameField_ = nullptr;
    MenuOverlays menus_;

    winui::ChordMemoryPanel* chordMemory_ = nullptr;
    std::optional<ChordMemoryBinding> chordBinding_;
    winui::PresetBrowser* presetBrowser_ = nullptr;
    VSTGUI::CTextEdit* presetNameField_ = nullptr;
    winui::WaveformDialog* waveformDialog_ = nullptr;
    VSTGUI::CTextEdit* sampleNameField_ = nullptr;
    winui::LoadSampleDialog* loadSampleDialog_ = nullptr;
    winui::ModalDialog* box_ = nullptr;
    VSTGUI::CTextEdit* promptField_ = nullptr;
    std::optional<ModalMessages> messages_;
    std::optional<PresetBrowserBinding> presetBinding_;
    std::optional<SampleEditorBinding> sampleEditorBinding_;
    std::optional<SampleBrowserBinding> sampleBrowserBinding_;
    std::optional<SceneEditorBinding> sceneBinding_;
};

}  // namespace zelk::vst3
