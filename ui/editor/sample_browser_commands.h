// Loading sample files into the selected slot and the sample browser: its
// root folders, the folder shown, the rows of its model, and Up and Down
// through its files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/dialogs/sample_browser_model.h"

namespace zelk::vst3 {

class EditorCore;

inline constexpr int kSampleLimitSeconds = 30;
inline constexpr std::int32_t kSlotSampleRate = 32000;

// The rows of the browser's file list index currentEntries.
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

class SampleBrowserCommands {
public:
    explicit SampleBrowserCommands(EditorCore& core) : core_(core) {}
    SampleBrowserCommands(const SampleBrowserCommands&) = delete;
    SampleBrowserCommands& operator=(const SampleBrowserCommands&) = delete;

    const SampleBrowserState& State() const { return state_; }
    // The browser's channel and audition chips.
    void SetUseRightChannel(bool right) { state_.useRightChannel = right; }
    void SetAuditionOn(bool on) { state_.auditionOn = on; }

    void LoadSampleFileIntoSlot(const std::filesystem::path& path);
    void LoadSampleFromDialog(int index);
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
    // The LOAD chip: shows the browser for the selected slot at the top of
    // the root it had, with nothing highlighted.
    void OpenLoadSampleDialog();
    // The browser's up row, channel and audition switches.
    void LoadDialogFolderUp();
    void ToggleLoadDialogChannel();
    void ToggleLoadDialogAudition();
    // The browser's level bar sets the audition volume.
    void SetLoadDialogLevel(int level);
    // A file row's delete cross: asks, then deletes the file if it is still
    // a regular file inside the recordings folder.
    void DeleteRecordingFromDialog(int index);
    void DeleteRecording(const std::filesystem::path& path);

private:
    friend struct SampleBrowserTestAccess;

    SampleBrowserModel* Model() const;
    void ListSampleFolder();

    EditorCore& core_;
    SampleBrowserState state_;
};

}  // namespace zelk::vst3
