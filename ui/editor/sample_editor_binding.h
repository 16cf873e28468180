// The sample editor's view and its name field as the core's model of the
// dialog, and the view's callbacks led to the core's commands. The window
// makes one with the views it built.
#pragma once

#include "sdk/vstgui/ctextedit.h"
#include "ui/dialogs/waveform_dialog.h"
#include "ui/dialogs/waveform_dialog_model.h"

namespace zelk::vst3 {

class EditorCore;

class SampleEditorBinding : public WaveformDialogModel {
public:
    // Both views stay owned by the frame; the name field may be missing.
    SampleEditorBinding(winui::WaveformDialog* view, VSTGUI::CTextEdit* nameEdit) : view_(view), nameEdit_(nameEdit) {}
    void Connect(EditorCore& core);

    bool IsOpen() const override { return view_ != nullptr && view_->isOpen(); }
    void Show() override;
    void Hide() override;
    void SetContents(const WaveformDialogContents& contents) override;
    void SetSamples(std::vector<float> samples, std::int32_t sampleRate) override;
    void SetPlayCursor(bool playing, double position) override;
    void ShowNameField(const std::string& name) override;
    void HideNameField() override;
    std::string NameFieldText() const override;

private:
    winui::WaveformDialog* view_;
    VSTGUI::CTextEdit* nameEdit_;
};

}  // namespace zelk::vst3
