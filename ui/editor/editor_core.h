// The window-free part of the editor: its copy of the document, the slot
// selection, the preset and sample browser state, and the commands on the
// preset library, sample files, WAV export and the slot clipboard. The
// editor view owns one and supplies its window through EditorServices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/document_holder.h"
#include "document/preset_record.h"
#include "engine/engine_hooks.h"
#include "engine/image_builder.h"
#include "engine/sequencer/sequencer_image.h"
#include "library/preset_library.h"
#include "library/slot_clipboard.h"
#include "ui/editor/editor_services.h"

namespace zelk::vst3 {

inline constexpr double kDoubleClickMs = 350.0;
inline constexpr double kUndoMergeMs = 600.0;
inline constexpr int kSampleLimitSeconds = 30;
inline constexpr std::int32_t kSlotSampleRate = 32000;
inline constexpr std::size_t kPresetNameMaxBytes = 30;

inline constexpr int kPresetBrowserLoad = 0;
inline constexpr int kPresetBrowserSave = 1;

// Every track on pattern 0, no scene, missing scene choices meaning the
// first pattern.
PatternChoice DefaultPatternChoice();

// The sample browser's state; the rows of its dialog index currentEntries.
struct SampleBrowserState {
    std::vector<std::filesystem::path> rootFolders;
    int selectedRoot = -1;
    std::vector<std::string> folderStack;
    std::vector<std::filesystem::path> currentEntries;  // subfolders, then sample files
    std::string lastLoadedName;
    std::filesystem::path lastLoadedPath;  // the reload guard compares whole paths
    std::string lastClickedName;
    double lastClickTime = 0.0;
    bool auditionOn = false;
    bool useRightChannel = false;
};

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
    EditorCore(Engine& engine, EditorServices services);
    EditorCore(const EditorCore&) = delete;
    EditorCore& operator=(const EditorCore&) = delete;

    Engine& engine;
    EngineHooks hooks;
    DocumentHolder document;
    EditorServices services;
    int selectedSlot = 0;
    // The current pattern of each track, the input of the compiled image.
    PatternChoice patternChoice = DefaultPatternChoice();
    SequencerImage sequencerImage;

    // Preset browser state.
    int presetBrowserMode = kPresetBrowserLoad;
    bool overwritePending = false;
    std::string overwritePendingName;  // the name the question was asked for
    std::string selectedPresetFolder;  // on-disk name; empty for the library root
    bool factoryPresetsSelected = false;
    std::vector<std::string> factorySubPath;
    std::vector<std::string> presetFolderNames;
    std::vector<PresetEntry> presetEntries;
    std::string lastPresetClickName;
    double lastPresetClickTime = 0.0;
    std::string presetSizeKey;
    std::string presetSizeCache;

    SampleBrowserState sampleBrowser;
    std::string waveformCacheKey;
    bool auditionActive = false;

    int undoSuspendCount = 0;
    double lastUndoPushMs = 0.0;

    // Shared operations.
    double NowMs() const;
    SlotRecord& SelectedSlotRecord();
    int SelectedSlotIndex() const;
    void PushSamplerState();
    void PushUndoSnapshot();
    void CompileSequencerImage();
    // After a sequencer document was read: every track on the pattern the
    // document names, pattern 0 where it names none.
    void ResetPatternChoice();
    void PushSequencerState();
    void AssignTrack(const SequencerTrack& track, const ScenePatternChoices& choices, int trackIndex);
    std::vector<ScenePattern> ScenePatternsOfTrack(int trackIndex) const;
    SelectionRange GetSelectionRange() const;
    std::string SlotSampleDisplayName() const;
    void StopAudition();
    void RestartAudition();

    // Sample loading.
    void LoadSampleFileIntoSlot(const std::filesystem::path& path);
    void LoadSampleFromDialog(int index);
    void PushSlotSampleToEngine(int slot);
    void PushAllSlotSamplesToEngine();
    std::filesystem::path SelectedSampleFolderPath() const;
    void AddSampleFolder();
    void RemoveLoadDialogFolder(int rootIndex);
    void RemoveSampleFolderFromList(const std::string& folderText);  // the confirmed removal
    void RefreshLoadDialog();
    void SelectLoadDialogRoot(int index);
    void CloseLoadSampleDialog();
    // Up (-1) and Down (+1) in the open browser: the neighbouring file is
    // loaded as by a click that never counts as a double click. False when
    // the folder lists no file, so the key goes elsewhere.
    bool StepLoadDialogSelection(int direction);

    // Preset library.
    bool LoadPresetFile(const std::filesystem::path& path);
    void LoadPresetFromBrowser(int index);
    void SavePresetFromBrowser();
    void CreatePresetFolder();
    void CreatePresetFolderNamed(const std::string& typed);  // the prompt's callback
    void DeletePresetFolder(int row);
    void DeletePresetFromBrowser(int index);
    std::filesystem::path SelectedPresetFolderPath() const;
    std::string PresetSizeText();
    // The presets and save chips: the open browser closes (the same chip
    // stops there), then it opens in that mode with the question disarmed.
    void OpenPresetBrowser(int mode);
    void RefreshPresetBrowser(bool open);
    void SelectPresetFolder(int row);
    void ClosePresetBrowser();
    void UpdatePresetBrowserTextEdit();
    std::string GetPresetNameFromField() const;
    // The same for the preset browser's presets.
    bool StepPresetSelection(int direction);

    // Sample export.
    void RunSaveSlotSampleAsWavDialog();
    void RunSaveSelectionAsWavDialog();

    // Slot clipboard.
    void CopySlotToClipboard();
    void PasteSlotFromClipboard();

private:
    EditorViews& Views();
    void Alert(const std::string& title, const std::string& message);
    void Status(const std::string& name, const std::string& value);
    bool ApplyPresetPart(const nlohmann::json& document);
    bool ApplySequencerPart(const nlohmann::json& document);
    void ListSampleFolder();
    void ConfirmedPresetFolderDeletion(const std::string& name);
    void ConfirmedPresetDeletion(std::size_t index, const std::filesystem::path& path);
    std::optional<std::string> ChooseWavTarget(const std::string& title);
    void WriteExport(const std::string& title, const std::string& path, const std::vector<std::uint8_t>& bytes);

    EditorViews noViews_;
};

// Raises the undo-suspend counter for its lifetime.
class UndoSuspendGuard {
public:
    explicit UndoSuspendGuard(EditorCore& core) : core_(core) { ++core_.undoSuspendCount; }
    ~UndoSuspendGuard() { --core_.undoSuspendCount; }
    UndoSuspendGuard(const UndoSuspendGuard&) = delete;
    UndoSuspendGuard& operator=(const UndoSuspendGuard&) = delete;

private:
    EditorCore& core_;
};

// The message every writer gives when there is no user data folder.
inline constexpr const char* kNoUserDataMessage =
    "The user data folder could not be found, so nothing was written.";

// True when the path is the folder or lies below it, compared lexically;
// false for an empty folder.
bool IsBelowFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

// True when the path lies in the factory content (samples or presets),
// which nothing writes into or deletes from.
bool IsInFactoryContent(const std::filesystem::path& path);

// The top bar's size text: "%.0f KB" in units of 1000 bytes below
// 1,000,000 bytes, else "%.1f MB".
std::string PresetSizeTextFor(std::uint64_t bytes);

// A typed preset or folder name: "/", ":" (and a backslash when asked) become "-",
// white space leaves both ends, a leading "." becomes "-".
std::string CleanTypedName(std::string text, bool backslashToo);

// Up and Down through a list of candidates: from the current one by one
// step without wrapping, else to the last (up) or the first (down).
std::optional<std::size_t> StepTarget(std::size_t candidates, std::optional<std::size_t> current, int direction);

// The last component of a path as text, also for a path ending in a separator.
std::string LastComponentText(const std::filesystem::path& path);

}  // namespace zelk::vst3
