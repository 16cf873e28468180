/*
 * Joins the sample editor's view and its separate name field to the core. Connect leads the view's
 * callbacks into SampleEditorCommands, the core or the WAV export, and the overrides carry the
 * core's contents, samples and play cursor back to the view. Each override checks its pointer, so
 * a missing view or field turns the call into nothing.
 */
#include "ui/editor/sample_editor_binding.h"

#include <utility>

#include "ui/editor/editor_core.h"
#include "ui/editor/text_field_place.h"
#include "ui/editor/wav_export_commands.h"

namespace zelk::vst3 {

void SampleEditorBinding::Connect(EditorCore& core) {
    if (view_ == nullptr) return;
    // The callbacks keep plain pointers to the core and its sample editor, so both must outlive
    // any callback the view can still make.
    EditorCore* c = &core;
    SampleEditorCommands* editor = &core.SampleEditor();
    // UpdateWaveformNameEdit asks IsOpen again, so once the view is closed this puts the name
    // field away.
    view_->onClose = [editor] { editor->UpdateWaveformNameEdit(); };
    view_->onUndo = [c] { c->Undo(); };
    view_->onRedo = [c] { c->Redo(); };
    view_->onClearHistory = [c] { c->AskToDeleteUndoHistory(); };
    view_->onSaveSelection = [c] { RunSaveSelectionAsWavDialog(*c); };
    view_->onStartChanged = [editor](int start) { editor->SetSelectionStart(start); };
    view_->onEndChanged = [editor](int end) { editor->SetSelectionEnd(end); };
    view_->onPlay = [editor](bool pressed) { editor->Play(pressed); };
    view_->onVolumeChanged = [c](int volume) { c->SetAuditionVolume(volume); };
    view_->onGainChanged = [editor](int gain) { editor->SetGain(gain); };
    view_->onResample = [editor](int rate) { editor->ResampleSlot(rate); };
    view_->onLowerRate = [editor] { editor->LowerSlotSampleRate(); };
    view_->onTrim = [editor] { editor->CropSlotToSelection(); };
}

void SampleEditorBinding::Show() {
    if (view_ != nullptr) view_->show();
}

void SampleEditorBinding::Hide() {
    if (view_ != nullptr) view_->hide();
}

void SampleEditorBinding::SetContents(const WaveformDialogContents& contents) {
    if (view_ == nullptr) return;
    view_->setTitle(contents.title);
    view_->setSelection(contents.length, contents.start, contents.end);
    view_->setGain(contents.gainDb);
    view_->setSizeBytes(contents.sizeBytes);
    view_->setHistoryInfo(contents.undoAvailable, contents.redoAvailable, contents.historyText, contents.historyLevel);
    view_->setVolumeDisplay(contents.volume, contents.volumeShown);
}

void SampleEditorBinding::SetSamples(std::vector<float> samples, std::int32_t sampleRate) {
    if (view_ != nullptr) view_->setSamples(std::move(samples), sampleRate);
}

void SampleEditorBinding::SetPlayCursor(bool playing, double position) {
    if (view_ != nullptr) view_->setPlayCursor(playing, position);
}

void SampleEditorBinding::ShowNameField(const std::string& name) {
    if (nameEdit_ == nullptr || view_ == nullptr) return;
    // Every sync of the editor ends up here, so a name being typed is left alone, and text that
    // already matches isn't set again.
    if (!nameEdit_->isTextEditing() && nameEdit_->getText().getString() != name) nameEdit_->setText(name.c_str());
    ShowTextFieldAt(*nameEdit_, view_->Layout().nameBox);
}

void SampleEditorBinding::HideNameField() {
    if (nameEdit_ != nullptr) PutAwayTextField(*nameEdit_);
}

std::string SampleEditorBinding::NameFieldText() const {
    return nameEdit_ == nullptr ? std::string() : nameEdit_->getText().getString();
}

}  // namespace zelk::vst3
