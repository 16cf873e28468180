// The preset browser's commands: load and save with the overwrite question,
// library folders and deletions, the folder shown, the rows of its model
// and Up and Down through its presets.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "library/preset_library.h"
#include "ui/dialogs/preset_browser_model.h"

namespace zelk::vst3 {

class EditorCore;

inline constexpr std::size_t kPresetNameMaxBytes = 30;

struct PresetBrowserState {
    int presetBrowserMode = kPresetBrowserLoad;
    bool overwritePending = false;
    std::string overwritePendingName;  // the name the question was asked for
    std::string selectedPresetFolder;  // on-disk name; empty for the library root
    bool factoryPresetsSelected = false;
    std::vector<std::string> factorySubPath;
    std::vector<std::string> presetFolderNames;
    std::vector<PresetEntry> presetEntries;  // the rows of the file list
    std::string lastPresetClickName;
    double lastPresetClickTime = 0.0;
};

class PresetBrowserCommands {
public:
    explicit PresetBrowserCommands(EditorCore& core) : core_(core) {}
    PresetBrowserCommands(const PresetBrowserCommands&) = delete;
    PresetBrowserCommands& operator=(const PresetBrowserCommands&) = delete;

    const PresetBrowserState& State() const { return state_; }
    // The mode the next refresh lists for; OpenPresetBrowser sets it too.
    void SetMode(int mode) { state_.presetBrowserMode = mode; }

    // The presets and save chips: the open browser closes (the same chip
    // stops there), then it opens in that mode with the question disarmed.
    void OpenPresetBrowser(int mode);
    void RefreshPresetBrowser(bool open);
    void SelectPresetFolder(int row);
    void ClosePresetBrowser();
    void UpdatePresetBrowserTextEdit();
    std::string GetPresetNameFromField() const;
    std::filesystem::path SelectedPresetFolderPath() const;

    void LoadPresetFromBrowser(int index);
    void SavePresetFromBrowser();
    void CreatePresetFolder();
    void CreatePresetFolderNamed(const std::string& typed);  // the prompt's callback
    void DeletePresetFolder(int row);
    void DeletePresetFromBrowser(int index);
    // Up (-1) and Down (+1): the neighbouring preset is loaded as by a
    // click that never counts as a double click. False when the list holds
    // no preset, so the key goes elsewhere.
    bool StepPresetSelection(int direction);
    // "Default": the name and the Home folder. The back row: one factory
    // subfolder up.
    void UseDefaultName();
    void PresetFolderUp();
    // The name field's text changed: the overwrite question no longer holds.
    void NameFieldChanged();

private:
    PresetBrowserModel* Model() const;
    void ConfirmedPresetFolderDeletion(const std::string& name);
    void ConfirmedPresetDeletion(std::size_t index, const std::filesystem::path& path);

    EditorCore& core_;
    PresetBrowserState state_;
};

}  // namespace zelk::vst3
