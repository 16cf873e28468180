// The window-free part of the editor: its copy of the document, its link to
// the engine, the slot selection, the compiled sequencer, and the steps
// every command shares. The feature parts (preset browser, sample browser,
// preset loading, slot clipboard, export and import) work over it. The
// editor view owns one and supplies its window through EditorServices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/preset_record.h"
#include "engine/control/image_builder.h"
#include "engine/sequencer/sequencer_image.h"
#include "library/midi_mappings.h"
#include "library/preferences.h"
#include "library/slot_clipboard.h"
#include "ui/editor/document_holder.h"
#include "ui/editor/editor_services.h"
#include "ui/editor/editor_state.h"
#include "ui/editor/engine_link.h"
#include "ui/editor/preset_browser_commands.h"
#include "ui/editor/preset_size_estimate.h"
#include "ui/editor/sample_browser_commands.h"
#include "ui/editor/sample_editor_commands.h"
#include "ui/editor/sent_slot_params.h"
#include "ui/editor/undo_history.h"

namespace zelk::vst3 {

inline constexpr double kDoubleClickMs = 350.0;
inline constexpr double kUndoMergeMs = 600.0;

// Every track on pattern 0, no scene, missing scene choices meaning the
// first pattern.
PatternChoice DefaultPatternChoice();

struct SelectionRange {
    std::int32_t length = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;
};

// A scene's choice for one track: its 1-based pattern and whether it applies.
struct ScenePattern {
    std::int32_t pattern = 0;
    bool enabled = false;
};

class EditorCore {
public:
    // Linked to that engine through its full hooks table.
    EditorCore(Engine& engine, EditorServices services);
    EditorCore(Engine& engine, EngineLink link, EditorServices services);
    EditorCore(const EditorCore&) = delete;
    EditorCore& operator=(const EditorCore&) = delete;

    DocumentHolder& Document() { return document_; }
    const DocumentHolder& Document() const { return document_; }
    const EngineLink& Link() const { return link_; }
    EditorServices& Services() { return services_; }
    // The window's views, or ones that do nothing.
    EditorViews& Views();
    PresetBrowserCommands& PresetBrowser() { return presetBrowser_; }
    SampleBrowserCommands& SampleBrowser() { return sampleBrowser_; }
    SampleEditorCommands& SampleEditor() { return sampleEditor_; }
    PresetSizeEstimate& PresetSize() { return presetSize_; }

    double NowMs() const;
    void Alert(const std::string& title, const std::string& message);
    void Status(const std::string& name, const std::string& value);

    // The engine's document: pulled and the provider registered while the
    // window is open; stored back on close unless the engine was restored
    // since (or the engine is gone).
    void OpenDocument();
    void CloseDocument();
    // Reloads the document from the engine: the sampler part, the sequencer
    // (compiled, or the image the engine plays), and what the host was told.
    void PullStateFromEngine();
    // True when the host restored a state since the last pull.
    bool EngineRestored() const;

    // Reports the changed slot parameters to the host, or, cache only,
    // takes the document's values as what the host has.
    void PushChangedSlotParams(bool cacheOnly);
    SentSlotParams& SentParams() { return sentSlotParams_; }
    void PushCurrentScene();
    void PushMidiMappings();
    void PushRecordingInput();
    void SyncSelectedSlotChannel();
    void SetFollowSelectedSlot(bool on) { followSelectedSlot_ = on; }
    bool FollowSelectedSlot() const { return followSelectedSlot_; }
    MidiLearnList& MidiMappings() { return midiMappings_; }
    const MidiLearnList& MidiMappings() const { return midiMappings_; }
    void SetSharedSequencerColor(std::int32_t colour) { sharedSequencerColor_ = colour; }
    std::int32_t SharedSequencerColor() const { return sharedSequencerColor_; }

    // Held inputs: the slot title's note, the record pads. The window lets
    // go of all of them, and of an audition, when it closes.
    void HoldSlotNote(int slot, int key);
    void ReleaseSlotNote();
    void StartRecordPad(int slot);
    void StopRecordPad(int slot);
    std::int32_t RecordingSlotsMask() const { return recordingSlotsMask_; }
    void ReleaseHeldInputs();
    // A note-off or stop the engine's full queue dropped is sent again;
    // the timer calls this every tick.
    void ResendDroppedReleases();
    bool HasDroppedReleases() const { return droppedNoteOff_.has_value() || droppedStopMask_ != 0; }

    // The selections and modes besides the selected slot.
    EditorState& State() { return state_; }
    const EditorState& State() const { return state_; }

    void SelectSlot(int slot) { selectedSlot_ = slot; }
    int SelectedSlotIndex() const;
    SlotRecord& SelectedSlotRecord();
    const SlotRecord& SelectedSlotRecord() const;
    const PatternChoice& CurrentPatternChoice() const { return patternChoice_; }
    void SetPatternChoice(const PatternChoice& choice) { patternChoice_ = choice; }
    const SequencerImage& CurrentSequencerImage() const { return sequencerImage_; }

    // The end of every sampler edit: the parameter block to the engine, the
    // host told of the changes, an undo step.
    void PushSamplerState();
    void PushUndoSnapshot();
    // The next PushUndoSnapshot starts a step of its own.
    void StartNewUndoStep() { lastUndoPushMs_ = 0.0; }
    // Undo and Redo restore the document and push all of it to the engine;
    // each does nothing at its end of the history.
    void Undo();
    void Redo();
    bool CanUndo() const { return undoHistory_.CanUndo(); }
    bool CanRedo() const { return undoHistory_.CanRedo(); }
    // The current document as the history's only entry.
    void ResetUndoHistory();
    // The sample editor's delete button: asks, then keeps only the current document.
    void AskToDeleteUndoHistory();
    const UndoHistory& History() const { return undoHistory_; }
    void PushSlotSampleToEngine(int slot);
    void PushAllSlotSamplesToEngine();

    void CompileSequencerImage();
    // After a sequencer document was read: every track on the pattern the
    // document names, pattern 0 where it names none.
    void ResetPatternChoice();
    void PushSequencerState();
    // The end of every sequencer edit: compiled, pushed, an undo step;
    // nothing at all without a sequencer document.
    void CommitSequencerEdit();
    void AssignTrack(const SequencerTrack& track, const ScenePatternChoices& choices, int trackIndex);
    std::vector<ScenePattern> ScenePatternsOfTrack(int trackIndex) const;

    SelectionRange GetSelectionRange() const;
    std::string SlotSampleDisplayName() const;
    bool AuditionActive() const { return auditionActive_; }
    // The selected slot's selection played; nothing for a slot without samples.
    void StartAudition();
    void StopAudition();
    void RestartAudition();
    // 0..100; the sample editor shows it for 3000 ms after a change.
    void SetAuditionVolume(int volume);
    int AuditionVolume() const { return auditionVolume_; }
    double AuditionStartMs() const { return auditionStartMs_; }
    // The auditioned sample's rate; 0 when it is not known.
    int AuditionRate() const { return auditionRate_; }
    double VolumeDisplayExpiryMs() const { return volumeDisplayExpiryMs_; }
    void ExpireVolumeDisplay() { volumeDisplayExpiryMs_ = 0.0; }
    // The waveform is drawn again from the slot's sample.
    void ForgetWaveform() { waveformCacheKey_.clear(); }
    // Which slot and sample the sample editor shows.
    std::string& WaveformCacheKey() { return waveformCacheKey_; }

private:
    friend class UndoSuspendGuard;

    // The steps every pull ends with.
    void CompletePull();

    EngineLink link_;
    DocumentHolder document_;
    EditorServices services_;
    EditorViews noViews_;
    int selectedSlot_ = 0;
    EditorState state_;
    // The current pattern of each track, the input of the compiled image.
    PatternChoice patternChoice_ = DefaultPatternChoice();
    SequencerImage sequencerImage_;
    PresetSizeEstimate presetSize_;
    std::string waveformCacheKey_;
    bool auditionActive_ = false;
    bool documentOpen_ = false;
    std::uint64_t lastStateCounter_ = 0;
    SentSlotParams sentSlotParams_;
    int lastSentScene_ = -1;
    int sentInputChannel_ = -1;
    bool followSelectedSlot_ = false;
    MidiLearnList midiMappings_{};
    std::int32_t sharedSequencerColor_ = kDefaultSharedColor;
    struct HeldNote {
        int slot = 0;
        int key = 0;
    };
    std::optional<HeldNote> heldNote_;
    std::optional<HeldNote> droppedNoteOff_;
    std::int32_t recordingSlotsMask_ = 0;
    std::int32_t droppedStopMask_ = 0;
    double auditionStartMs_ = 0.0;
    int auditionRate_ = 0;
    int auditionVolume_ = 71;
    double volumeDisplayExpiryMs_ = 0.0;
    int undoSuspendCount_ = 0;
    double lastUndoPushMs_ = 0.0;
    PresetBrowserCommands presetBrowser_{*this};
    SampleBrowserCommands sampleBrowser_{*this};
    SampleEditorCommands sampleEditor_{*this};
    UndoHistory undoHistory_{*this};
};

// Raises the undo-suspend counter for its lifetime.
class UndoSuspendGuard {
public:
    explicit UndoSuspendGuard(EditorCore& core) : core_(core) { ++core_.undoSuspendCount_; }
    ~UndoSuspendGuard() { --core_.undoSuspendCount_; }
    UndoSuspendGuard(const UndoSuspendGuard&) = delete;
    UndoSuspendGuard& operator=(const UndoSuspendGuard&) = delete;

private:
    EditorCore& core_;
};

}  // namespace zelk::vst3
