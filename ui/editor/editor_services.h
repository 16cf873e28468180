// What the editor's commands need of its window, as small interfaces the
// window implements and tests replace: the modal box and status line, the
// file chooser, the view refreshes, and the two browsers' display models.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/dialogs/chord_memory_model.h"
#include "ui/dialogs/popup_list_model.h"
#include "ui/dialogs/preset_browser_model.h"
#include "ui/dialogs/sample_browser_model.h"
#include "ui/dialogs/scene_editor_model.h"
#include "ui/dialogs/waveform_dialog_model.h"

namespace zelk::vst3 {

// The steady clock in whole milliseconds.
double SteadyClockMs();

// The single modal box (each call replaces an open question) and the status line.
class EditorMessages {
public:
    virtual ~EditorMessages() = default;
    virtual void ShowAlert(const std::string& title, const std::string& message) = 0;
    // The callback runs once if the user confirms, never on cancel.
    virtual void AskConfirm(const std::string& title, const std::string& message, const std::string& confirmLabel,
                            std::function<void()> onConfirm) = 0;
    virtual void AskPrompt(const std::string& title, const std::string& label, const std::string& confirmLabel,
                           const std::string& defaultText, std::function<void(const std::string&)> onConfirm,
                           bool requireNonEmpty) = 0;
    // Shown until 3000 ms after the call.
    virtual void ShowStatusText(const std::string& name, const std::string& value) = 0;
};

enum class FileChooserMode { kOpenFile, kSaveFile, kChooseFolder };

struct FileChooserRequest {
    FileChooserMode mode = FileChooserMode::kOpenFile;
    std::string title;
    std::string defaultFileName;
    std::string fileTypeDescription;  // "WAV audio"
    std::string fileTypeExtension;    // "wav", without the dot
};

// Modal; the first chosen path as UTF-8 text, or nothing when the user
// cancelled or no chooser could be made.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<std::string> Run(const FileChooserRequest& request) = 0;
};

// The refreshes and steps the commands ask of the window after they changed
// the document; the window fills them in, every default does nothing.
class EditorViews {
public:
    virtual ~EditorViews() = default;
    virtual void SyncSamplerPanel() {}
    virtual void RefreshTopBar() {}
    virtual void RefreshSequencerPanel() {}
    virtual void ApplySequencerVisibility() {}
    virtual void SyncWaveformDialog() {}
    // The Undo and Redo buttons dimmed where the history has no step.
    virtual void RefreshUndoButtons(bool canUndo, bool canRedo) { (void)canUndo, (void)canRedo; }
    // What the timer shows: the input level (the meter redraws only for a
    // visible change), the slots sounding (bit s for slot s), the selected
    // slot's modulation, the play position, and the status line's end.
    virtual void ShowInputLevel(double levelDb, bool inputOn) { (void)levelDb, (void)inputOn; }
    virtual void ShowSlotActivity(std::int32_t bits) { (void)bits; }
    virtual void RefreshSequencerHeader() {}
    virtual void RefreshPlayhead() {}
    virtual void ExpireStatusText(double nowMs) { (void)nowMs; }
    // Menus: where the control of that tag (or the lane view of that lane
    // kind) lies, to open a menu beside it; nothing while it is not built.
    virtual std::optional<MenuAnchor> AnchorRect(std::int32_t tag) { return (void)tag, std::nullopt; }
    virtual std::optional<MenuAnchor> LaneRect(int laneType) { return (void)laneType, std::nullopt; }
    // The window's zoom, and a zoom step chosen from the zoom menu (the
    // window keeps it within its cap and resizes).
    virtual double CurrentZoom() { return 0.0; }
    virtual void ChooseZoom(double zoom) { (void)zoom; }
    virtual void OpenAboutBox(const std::string& version) { (void)version; }
    // The settings dialog with the current colour, the window's UI max
    // width and the sequencer flag; opened when it is closed.
    virtual void OpenSettingsDialog(std::int32_t colour, bool useSequencer) { (void)colour, (void)useSequencer; }
    // The slot commands' indicators: the COPY chip on while copy-slot mode
    // waits, the six slot pads dimmed (the blink phase) or normal, record
    // pad s's lamp, the follow chip, the top bar's solo chip shown while
    // any slot is soloed.
    virtual void ShowCopySlotMode(bool on) { (void)on; }
    virtual void ShowSlotPadsDimmed(bool dimmed) { (void)dimmed; }
    virtual void ShowRecordLed(int slot, bool on) { (void)slot, (void)on; }
    virtual void ShowFollowSlot(bool on) { (void)on; }
    virtual void RefreshSoloIndicator(bool anySoloed) { (void)anySoloed; }
    // The MIDI-learn overlays and the learn chip follow the mode, the
    // assignments and the chosen target.
    virtual void RefreshMidiLearnOverlay() {}
    // The sequencer panel's parts that edits of the current pattern touch.
    virtual void RefreshStepViews() {}
    virtual void RefreshContentMarks() {}
    virtual void UpdateLaunchProgress() {}
    virtual void UpdateIndicatorLeds() {}
    // The lanes in length mode while the mode is not 0; the "Last A" chip lit
    // for mode 1, "Last L" for mode 2.
    virtual void ShowLaneEditMode(int mode) { (void)mode; }
    // The top bar's step-record chip.
    virtual void ShowStepRecord(bool on) { (void)on; }
    // The settings dialog's sequencer colour (0xRRGGBB).
    virtual void ShowSettingsColor(std::int32_t colour) { (void)colour; }
};

// The window parts the commands reach; any of them may be missing.
struct EditorServices {
    EditorMessages* messages = nullptr;
    FileChooser* chooser = nullptr;  // missing while the window has no frame
    EditorViews* views = nullptr;
    PresetBrowserModel* presetBrowser = nullptr;
    SampleBrowserModel* loadSampleDialog = nullptr;
    PopupListModel* popupList = nullptr;  // the one popup list every menu opens on
    SceneEditorModel* sceneEditor = nullptr;
    ChordMemoryView* chordMemory = nullptr;
    WaveformDialogModel* sampleEditor = nullptr;
    std::function<double()> clock;  // SteadyClockMs when empty
};

}  // namespace zelk::vst3
