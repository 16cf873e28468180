// What the preset browser shows. The dialog draws from it; Changed() is
// its cue to redraw.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs/browser_row.h"

namespace zelk::vst3 {

inline constexpr int kPresetBrowserLoad = 0;
inline constexpr int kPresetBrowserSave = 1;

struct PresetBrowserModel {
    virtual ~PresetBrowserModel() = default;
    virtual void Changed() {}
    // Brings a file row of the open dialog into view.
    virtual void ScrollToRow(int row) { (void)row; }

    bool open = false;
    int mode = kPresetBrowserLoad;
    std::vector<BrowserRow> folderRows;
    std::vector<BrowserRow> fileRows;
    int selectedFolderRow = 0;
    std::string highlightedName;
    // Inside the factory presets the back row is shown, and active below
    // their root; the path of the subfolders entered.
    bool showBackRow = false;
    bool backEnabled = false;
    std::string pathText;
    bool overwriteQuestion = false;  // "overwrite ?"
    // The name field over the browser in save mode; nothing while it does not exist.
    std::optional<std::string> nameField;
    bool nameFieldVisible = false;
};

}  // namespace zelk::vst3
