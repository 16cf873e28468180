/*
 * Replaces the held document with a default one, whole or only its sequencer part, and brings the
 * engine and the views in line with it. The two Initialize functions hand the work to a
 * confirmation as a callback, so without a message service nothing is reset. ResetDocument changes
 * only what the editor holds, so ApplyInitializedDocument stops the audition and closes dialogs
 * before it, then pushes and refreshes after it.
 */
#include "ui/editor/document_reset.h"

#include "document/preset_json.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/sequencer_commands.h"
#include "ui/editor/sequencer_defaults.h"

namespace zelk::vst3 {

namespace {

// A fresh sequencer document, attached, every track in the shared colour.
void ResetSequencer(EditorCore& core) {
    DocumentHolder& document = core.Document();
    document.sequencerDocument = MakeDefaultSequencerDocument(kEditorTrackCount);
    for (SequencerTrack& track : document.sequencerDocument.tracks) track.accent_color = core.SharedSequencerColor();
    document.sequencerAttached = true;
    document.keptSequencerText.reset();
    // The pattern choice is an input of the compiled image: left as it was, the next compile would
    // pair the old document's indices with the new patterns.
    core.SetPatternChoice(DefaultPatternChoice());
}

void ApplyInitializedDocument(EditorCore& core) {
    core.StopAudition();
    // Hidden with its name field: the slots it could show are all emptied.
    core.SampleEditor().CloseWaveformDialog();
    core.SampleBrowser().CloseLoadSampleDialog();
    ResetDocument(core);
    core.PresetSize().Forget();
    core.ForgetWaveform();
    core.PushAllSlotSamplesToEngine();
    core.Link().SetUseSequencer(false);
    // This call and CommitSequencerEdit each take an undo snapshot; less than 600 ms apart, the
    // second merges into the first.
    core.PushSamplerState();
    core.PushRecordingInput();
    core.CommitSequencerEdit();
    EditorViews& views = core.Views();
    views.ApplySequencerVisibility();
    views.RefreshTopBar();
    views.SyncSamplerPanel();
    views.RefreshSequencerPanel();
    views.RefreshPlayhead();
}

}  // namespace

void ResetDocument(EditorCore& core) {
    DocumentHolder& document = core.Document();
    document.samplerDocument = ResetPresetRecord();
    // A new document writes nothing of the project's unreadable part back.
    document.keptPresetPart.reset();
    ResetSequencer(core);
    document.useSequencer = false;
}

void InitializeDocument(EditorCore& core) {
    EditorMessages* messages = core.Services().messages;
    if (messages == nullptr) return;
    // The callback holds a reference, so the core has to outlive the open question.
    messages->AskConfirm("Initialize", "Reset the whole document ?", "Initialize",
                         [&core] { ApplyInitializedDocument(core); });
}

void InitializeSequencerDocument(EditorCore& core) {
    EditorMessages* messages = core.Services().messages;
    if (messages == nullptr) return;
    messages->AskConfirm("Initialize sequencer", "Reset every pattern and scene ?", "Initialize", [&core] {
        ResetSequencer(core);
        CommitSequencerEditAndRefresh(core);
    });
}

}  // namespace zelk::vst3
