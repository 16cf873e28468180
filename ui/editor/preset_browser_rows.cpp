// Fills the preset browser's rows from the library on disk and keeps its
// folder selection and name field.
#include <system_error>

#include "document/text_utils.h"
#include "library/file_names.h"
#include "library/preset_library.h"
#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

namespace fs = std::filesystem;

// Makes typed text usable as a single file name. Trimming comes before the dot check, so " .a/b"
// becomes ".a-b" and then "-a-b"; checked earlier, the space would hide the dot. The result can be
// empty, which callers have to handle.
std::string CleanTypedName(std::string text, bool backslashToo) {
    for (char& c : text)
        if (c == '/' || c == ':' || (backslashToo && c == '\\')) c = '-';
    TrimWhitespace(text);
    if (!text.empty() && text[0] == '.') text[0] = '-';
    return text;
}

// Reads the library again and replaces both the lists kept for later clicks and the rows shown, so
// that indexes from the view fit the stored entries. It returns early without a model, leaving the
// old lists in place.
void EditorCore::RefreshPresetBrowser(bool open) {
    PresetBrowserModel* browser = services.presetBrowser;
    if (browser == nullptr) return;
    const fs::path root = PresetsRootPath();
    if (!root.empty()) EnsureFolderExists(root);

    std::vector<BrowserRow> folderRows{BrowserRow{"Home", {}, true, false}};
    presetFolderNames.clear();
    for (const PresetEntry& entry : CollectPresetEntries(root)) {
        if (!entry.isFolder) continue;
        folderRows.push_back(BrowserRow{entry.displayName, {}, true, true});
        // The row shows the display name, while this list keeps the on-disk name that paths are
        // built from.
        presetFolderNames.push_back(LastComponentText(entry.path));
    }
    const fs::path factory = FactoryPresetsPath();
    std::error_code error;
    // The error_code form does not throw, so a factory folder that cannot be examined is simply
    // not listed.
    const bool factoryListed =
        presetBrowserMode != kPresetBrowserSave && !factory.empty() && fs::is_directory(factory, error);
    if (factoryListed) folderRows.push_back(BrowserRow{"Factory", {}, true, false});

    int selected = 0;
    if (factoryPresetsSelected && factoryListed) {
        // Factory was appended last, so its row is the row count less one: 3 with Home and two
        // folders before it.
        selected = static_cast<int>(folderRows.size()) - 1;
    } else {
        for (std::size_t i = 0; i < presetFolderNames.size(); ++i)
            if (presetFolderNames[i] == selectedPresetFolder) selected = static_cast<int>(i) + 1;
    }

    presetEntries = CollectPresetEntries(SelectedPresetFolderPath());
    // The user's library is shown one level deep; only factory folders can be entered from the
    // file list.
    if (!factoryPresetsSelected) std::erase_if(presetEntries, [](const PresetEntry& e) { return e.isFolder; });
    std::vector<BrowserRow> fileRows;
    for (const PresetEntry& entry : presetEntries) {
        const bool sized = !entry.isFolder && entry.size != kUnknownFileSize;
        fileRows.push_back(BrowserRow{entry.displayName, sized ? FormatByteSize(entry.size) : std::string(),
                                      entry.isFolder, !entry.isFolder && !factoryPresetsSelected});
    }

    browser->folderRows = std::move(folderRows);
    browser->fileRows = std::move(fileRows);
    browser->selectedFolderRow = selected;
    // Save mode marks the preset that the typed name would meet, load mode the one named in the
    // document.
    browser->highlightedName =
        presetBrowserMode == kPresetBrowserSave ? GetPresetNameFromField() : document.samplerDocument.preset_name;
    if (open) {
        browser->open = true;
        browser->mode = presetBrowserMode;
    }
    browser->Changed();
    UpdatePresetBrowserTextEdit();
}

void EditorCore::OpenPresetBrowser(int mode) {
    PresetBrowserModel* browser = services.presetBrowser;
    if (browser == nullptr) return;
    if (browser->open) {
        ClosePresetBrowser();
        if (presetBrowserMode == mode) return;
    }
    // Must be set before the refresh, which reads it to decide on the Factory row, the highlighted
    // name and the field's visibility.
    presetBrowserMode = mode;
    overwritePending = false;
    overwritePendingName.clear();
    lastPresetClickName.clear();
    if (mode == kPresetBrowserSave) {
        // Saving cannot start inside the factory presets, so the selection returns to the user's
        // library.
        if (factoryPresetsSelected) {
            factoryPresetsSelected = false;
            factorySubPath.clear();
        }
        if (browser->nameField)
            browser->nameField = CutUtf8(document.samplerDocument.preset_name, kPresetNameMaxBytes);
    }
    RefreshPresetBrowser(true);
}

void EditorCore::SelectPresetFolder(int row) {
    factorySubPath.clear();
    // row >= 1 is tested first; otherwise row 0 would turn row - 1 into a huge unsigned index.
    const bool userFolder = row >= 1 && static_cast<std::size_t>(row - 1) < presetFolderNames.size();
    factoryPresetsSelected = row >= 1 && !userFolder;
    selectedPresetFolder = userFolder ? presetFolderNames[static_cast<std::size_t>(row - 1)] : std::string();
    RefreshPresetBrowser(false);
}

// Drops the question from the model as well, so the browser does not reopen with it showing; the
// pending name is cleared by the next OpenPresetBrowser.
void EditorCore::ClosePresetBrowser() {
    PresetBrowserModel* browser = services.presetBrowser;
    if (browser == nullptr) return;
    browser->open = false;
    browser->overwriteQuestion = false;
    browser->Changed();
    UpdatePresetBrowserTextEdit();
}

void EditorCore::UpdatePresetBrowserTextEdit() {
    PresetBrowserModel* browser = services.presetBrowser;
    if (browser == nullptr || !browser->nameField) return;
    // The name field shows only while the browser is open for saving, so both opening and closing
    // pass through here.
    const bool visible = browser->open && presetBrowserMode == kPresetBrowserSave;
    if (browser->nameFieldVisible == visible) return;
    browser->nameFieldVisible = visible;
    browser->Changed();
}

std::string EditorCore::GetPresetNameFromField() const {
    const PresetBrowserModel* browser = services.presetBrowser;
    // Without a name field the document's own preset name stands in, so callers need no separate
    // case.
    if (browser == nullptr || !browser->nameField) return document.samplerDocument.preset_name;
    return CutUtf8(MakeValidUtf8(CleanTypedName(*browser->nameField, false)), kPresetNameMaxBytes);
}

// Steps from the preset whose display name matches the reference. If none matches, current stays
// empty and StepTarget decides where to begin; if several match, the last one counts.
bool EditorCore::StepPresetSelection(int direction) {
    const std::string reference =
        presetBrowserMode == kPresetBrowserSave ? GetPresetNameFromField() : document.samplerDocument.preset_name;
    std::vector<std::size_t> presets;
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < presetEntries.size(); ++i) {
        if (presetEntries[i].isFolder) continue;
        if (presetEntries[i].displayName == reference) current = presets.size();
        presets.push_back(i);
    }
    // False tells the caller that there was nothing to step through.
    if (presets.empty()) return false;
    const std::optional<std::size_t> target = StepTarget(presets.size(), current, direction);
    if (!target) return true;
    // Without this, stepping onto the preset clicked a moment ago would count as a double click
    // and close the browser instead of loading.
    lastPresetClickName.clear();
    lastPresetClickTime = 0.0;
    LoadPresetFromBrowser(static_cast<int>(presets[*target]));
    lastPresetClickName.clear();
    return true;
}

}  // namespace zelk::vst3
