/*
 * Turns browser clicks into file operations and keeps the selection they act on in state_. Most
 * commands change state_ and then call RefreshPresetBrowser, which reads the disk again, rebuilds
 * the rows in the model and calls its Changed. Row indexes coming back from the view are looked up
 * in presetFolderNames and presetEntries, so these lists must match the rows last shown. Deletions
 * ask first and check again in a Confirmed method, because the lists can change before the answer
 * comes.
 */
#include "ui/editor/preset_browser_commands.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "document/text_utils.h"
#include "library/ascii_case.h"
#include "library/file_helpers.h"
#include "library/file_names.h"
#include "platform/utf8_path.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/editor_file_rules.h"
#include "ui/editor/list_step.h"
#include "ui/editor/preset_loading.h"

namespace zelk::vst3 {

namespace fs = std::filesystem;

namespace {

// Equal paths match without touching the disk; equivalent then catches two spellings of one file.
// If it fails, for instance because neither file exists, the answer is false.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return a == b || fs::equivalent(a, b, error);
}

}  // namespace

PresetBrowserModel* PresetBrowserCommands::Model() const { return core_.Services().presetBrowser; }

void PresetBrowserCommands::LoadPresetFromBrowser(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= state_.presetEntries.size()) return;
    // A copy, since RefreshPresetBrowser replaces presetEntries while the entry may still be
    // needed.
    const PresetEntry entry = state_.presetEntries[static_cast<std::size_t>(index)];
    if (entry.isFolder) {
        // Folder rows occur only in the factory list, because the refresh drops them from the
        // user's own.
        state_.factorySubPath.push_back(LastComponentText(entry.path));
        RefreshPresetBrowser(false);
        return;
    }
    PresetBrowserModel* browser = Model();
    // In save mode a click only offers the preset's name for saving and withdraws a pending
    // overwrite question; nothing is loaded.
    if (browser != nullptr && state_.presetBrowserMode == kPresetBrowserSave) {
        state_.overwritePending = false;
        state_.overwritePendingName.clear();
        if (browser->nameField) browser->nameField = entry.displayName;
        if (browser->overwriteQuestion) {
            browser->overwriteQuestion = false;
            browser->Changed();
        }
        RefreshPresetBrowser(false);
        return;
    }
    const std::string name = LastComponentText(entry.path);
    const double now = core_.NowMs();
    // The first click has already loaded the preset, so a second one on the same name within
    // kDoubleClickMs only closes the browser.
    const bool doubleClick = name == state_.lastPresetClickName && now - state_.lastPresetClickTime < kDoubleClickMs;
    state_.lastPresetClickName = name;
    state_.lastPresetClickTime = now;
    if (doubleClick) {
        ClosePresetBrowser();
        return;
    }
    LoadPresetFile(core_, entry.path);
    RefreshPresetBrowser(false);
}

// Writes the document under the typed name, in two presses if a preset of that name exists: the
// first arms the overwrite question, the second saves. An empty name does nothing, and a failed
// write leaves the browser open with the confirmation still valid.
void PresetBrowserCommands::SavePresetFromBrowser() {
    PresetBrowserModel* browser = Model();
    if (browser == nullptr || state_.factoryPresetsSelected) return;  // the factory presets are never written
    const std::string name = GetPresetNameFromField();
    if (name.empty()) return;
    std::optional<PresetEntry> replaced;
    for (const PresetEntry& entry : state_.presetEntries) {
        // Case is ignored, so typing "Bass" also asks before replacing "bass".
        if (!entry.isFolder && EqualsIgnoreCase(entry.displayName, name)) {
            replaced = entry;
            break;
        }
    }
    // The confirmation holds only for the name it was asked for.
    if (replaced && !(state_.overwritePending && state_.overwritePendingName == name)) {
        // The name is remembered exactly as typed, so changing even its case makes the next press
        // ask again.
        state_.overwritePending = true;
        state_.overwritePendingName = name;
        if (!browser->overwriteQuestion) {
            browser->overwriteQuestion = true;
            browser->Changed();
        }
        return;
    }
    const fs::path folder = SelectedPresetFolderPath();
    if (folder.empty()) {
        core_.Alert("Save preset", kNoUserDataMessage);
        return;
    }
    if (IsInFactoryContent(folder)) return;
    if (!EnsureFolderExists(folder)) return;
    const fs::path target = folder / PathFromUtf8(PresetPathForName(name));
    if (!WriteFileAtomically(target, core_.Document().SerializeDocument())) return;
    // The old file goes only after the new one is written, and only if it is another file in the
    // same folder. Where the file system ignores case, "bass" and "Bass" are one file, and
    // removing the old name would delete the preset just saved.
    if (replaced && replaced->path.parent_path() == target.parent_path() && !SameFile(replaced->path, target)) {
        std::error_code error;
        fs::remove(replaced->path, error);
    }
    state_.overwritePending = false;
    state_.overwritePendingName.clear();
    core_.Document().samplerDocument.preset_name = name;
    core_.Views().RefreshTopBar();
    ClosePresetBrowser();
}

void PresetBrowserCommands::CreatePresetFolder() {
    if (core_.Services().messages == nullptr) return;
    core_.Services().messages->AskPrompt(
        "New folder", "Folder name:", "Create", "",
        [this](const std::string& typed) { CreatePresetFolderNamed(typed); }, true);
}

void PresetBrowserCommands::CreatePresetFolderNamed(const std::string& typed) {
    // Backslashes are replaced along with slashes and colons, so the typed text stays one folder
    // name and cannot become a path.
    const std::string name = CleanTypedName(typed, true);
    if (name.empty()) return;
    const fs::path root = PresetsRootPath();
    if (root.empty()) {
        core_.Alert("New folder", kNoUserDataMessage);
        return;
    }
    const fs::path folder = root / PathFromUtf8(EscapeFileName(name));
    std::error_code error;
    if (!EnsureFolderExists(folder) || !fs::is_directory(folder, error)) return;
    // Selects the new folder by its on-disk name, the form that presetFolderNames holds and the
    // refresh compares with.
    state_.selectedPresetFolder = LastComponentText(folder);
    state_.factoryPresetsSelected = false;
    state_.factorySubPath.clear();
    RefreshPresetBrowser(false);
}

void PresetBrowserCommands::DeletePresetFolder(int row) {
    // Row 0 is Home and the Factory row follows the user's folders, so neither can be deleted:
    // with two folders only rows 1 and 2 pass.
    if (row < 1 || static_cast<std::size_t>(row - 1) >= state_.presetFolderNames.size()) return;
    if (core_.Services().messages == nullptr || PresetsRootPath().empty()) return;
    // The question carries the folder's name rather than its row, since rows may shift before it
    // is answered.
    const std::string name = state_.presetFolderNames[static_cast<std::size_t>(row - 1)];
    core_.Services().messages->AskConfirm("Delete folder",
                                          "Delete folder \"" + MakeValidUtf8(UnescapeFileName(name)) + "\" ?", "Delete",
                                          [this, name] { ConfirmedPresetFolderDeletion(name); });
}

void PresetBrowserCommands::ConfirmedPresetFolderDeletion(const std::string& name) {
    // The list may have changed while the question was open.
    const fs::path root = PresetsRootPath();
    if (root.empty() || name.empty() ||
        std::find(state_.presetFolderNames.begin(), state_.presetFolderNames.end(), name) ==
            state_.presetFolderNames.end())
        return;
    const fs::path folder = root / PathFromUtf8(name);
    std::error_code error;
    // symlink_status looks at the entry itself, so a link that points to a folder is refused.
    if (!fs::is_directory(fs::symlink_status(folder, error))) return;
    fs::remove_all(folder, error);
    if (error) return;
    // Deleting the selected folder sends the selection back to the library root; another selection
    // is kept.
    if (state_.selectedPresetFolder == name) state_.selectedPresetFolder.clear();
    RefreshPresetBrowser(false);
}

void PresetBrowserCommands::DeletePresetFromBrowser(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= state_.presetEntries.size()) return;
    const PresetEntry& entry = state_.presetEntries[static_cast<std::size_t>(index)];
    if (entry.isFolder || state_.factoryPresetsSelected || core_.Services().messages == nullptr) return;
    // Copied because entry refers into presetEntries, which a refresh may replace while the
    // question is open.
    const fs::path path = entry.path;
    const auto position = static_cast<std::size_t>(index);
    core_.Services().messages->AskConfirm("Delete preset", "Delete \"" + entry.displayName + "\" ?", "Delete",
                                          [this, position, path] { ConfirmedPresetDeletion(position, path); });
}

// Deletes only if the row still holds the very path that was asked about. If the list has moved
// on, nothing happens, so another preset that took over the row is not removed.
void PresetBrowserCommands::ConfirmedPresetDeletion(std::size_t index, const fs::path& path) {
    if (index >= state_.presetEntries.size() || state_.factoryPresetsSelected) return;
    const PresetEntry& entry = state_.presetEntries[index];
    if (entry.isFolder || entry.path != path || IsInFactoryContent(path)) return;
    if (!IsBelowFolder(path, PresetsRootPath())) return;
    std::error_code error;
    fs::remove(path, error);
    RefreshPresetBrowser(false);
}

fs::path PresetBrowserCommands::SelectedPresetFolderPath() const {
    if (state_.factoryPresetsSelected) {
        fs::path folder = FactoryPresetsPath();
        // Returned empty before names are appended, or the subfolders would form a path relative
        // to the working folder.
        if (folder.empty()) return folder;
        for (const std::string& name : state_.factorySubPath) folder /= PathFromUtf8(name);
        return folder;
    }
    // Without a user data folder there is no library: never a path relative
    // to the working folder.
    fs::path root = PresetsRootPath();
    if (root.empty() || state_.selectedPresetFolder.empty()) return root;
    return root / PathFromUtf8(state_.selectedPresetFolder);
}

// Rebuilds folder rows, file rows, path text and highlight from disk and state_. With open false
// the model's open flag and mode stay as they are, so a refresh does not reopen a closed browser.
void PresetBrowserCommands::RefreshPresetBrowser(bool open) {
    PresetBrowserModel* browser = Model();
    if (browser == nullptr) return;
    const fs::path root = PresetsRootPath();
    if (!root.empty()) EnsureFolderExists(root);

    // The order is Home, the user's folders, then Factory. SelectPresetFolder and
    // DeletePresetFolder count on it: row r stands for presetFolderNames[r - 1].
    std::vector<BrowserRow> folderRows{BrowserRow{"Home", {}, true, false}};
    state_.presetFolderNames.clear();
    for (const PresetEntry& entry : CollectPresetEntries(root)) {
        if (!entry.isFolder) continue;
        folderRows.push_back(BrowserRow{entry.displayName, {}, true, true});
        state_.presetFolderNames.push_back(LastComponentText(entry.path));
    }
    const fs::path factory = FactoryPresetsPath();
    std::error_code error;
    // Save mode leaves Factory out, as presets are not written there.
    const bool factoryListed =
        state_.presetBrowserMode != kPresetBrowserSave && !factory.empty() && fs::is_directory(factory, error);
    if (factoryListed) folderRows.push_back(BrowserRow{"Factory", {}, true, false});

    // Home is the fallback. With two user folders and the second selected, i = 1 gives row 2,
    // while Factory would be row 3.
    int selected = 0;
    if (state_.factoryPresetsSelected && factoryListed) {
        selected = static_cast<int>(folderRows.size()) - 1;
    } else {
        for (std::size_t i = 0; i < state_.presetFolderNames.size(); ++i)
            if (state_.presetFolderNames[i] == state_.selectedPresetFolder) selected = static_cast<int>(i) + 1;
    }

    state_.presetEntries = CollectPresetEntries(SelectedPresetFolderPath());
    if (!state_.factoryPresetsSelected)
        std::erase_if(state_.presetEntries, [](const PresetEntry& e) { return e.isFolder; });
    std::vector<BrowserRow> fileRows;
    for (const PresetEntry& entry : state_.presetEntries) {
        // Folders and files of unknown size get an empty size text.
        const bool sized = !entry.isFolder && entry.size != kUnknownFileSize;
        fileRows.push_back(BrowserRow{entry.displayName, sized ? FormatByteSize(entry.size) : std::string(),
                                      entry.isFolder, !entry.isFolder && !state_.factoryPresetsSelected});
    }

    // Subfolders "Keys" and "Soft" give "Keys/Soft"; at the top of the factory presets the text is
    // empty.
    std::string pathText;
    for (const std::string& folder : state_.factorySubPath)
        pathText += (pathText.empty() ? "" : "/") + MakeValidUtf8(UnescapeFileName(folder));
    browser->showBackRow = state_.factoryPresetsSelected;
    browser->backEnabled = !state_.factorySubPath.empty();
    browser->pathText = std::move(pathText);
    browser->folderRows = std::move(folderRows);
    browser->fileRows = std::move(fileRows);
    browser->selectedFolderRow = selected;
    browser->highlightedName = state_.presetBrowserMode == kPresetBrowserSave
                                   ? GetPresetNameFromField()
                                   : core_.Document().samplerDocument.preset_name;
    if (open) {
        browser->open = true;
        browser->mode = state_.presetBrowserMode;
    }
    browser->Changed();
    UpdatePresetBrowserTextEdit();
}

void PresetBrowserCommands::OpenPresetBrowser(int mode) {
    PresetBrowserModel* browser = Model();
    if (browser == nullptr) return;
    if (browser->open) {
        ClosePresetBrowser();
        // Closing leaves presetBrowserMode alone, so this still compares with the mode that was
        // open.
        if (state_.presetBrowserMode == mode) return;
    }
    state_.presetBrowserMode = mode;
    state_.overwritePending = false;
    state_.overwritePendingName.clear();
    // Forgets the last click, so the first one after opening cannot count as a double click.
    state_.lastPresetClickName.clear();
    if (mode == kPresetBrowserSave) {
        if (state_.factoryPresetsSelected) {
            state_.factoryPresetsSelected = false;
            state_.factorySubPath.clear();
        }
        if (browser->nameField)
            browser->nameField = CutUtf8(core_.Document().samplerDocument.preset_name, kPresetNameMaxBytes);
    }
    RefreshPresetBrowser(true);
}

void PresetBrowserCommands::SelectPresetFolder(int row) {
    state_.factorySubPath.clear();
    const bool userFolder = row >= 1 && static_cast<std::size_t>(row - 1) < state_.presetFolderNames.size();
    // A row past the user's folders can only be Factory, and row 0 is Home with an empty folder
    // name.
    state_.factoryPresetsSelected = row >= 1 && !userFolder;
    state_.selectedPresetFolder =
        userFolder ? state_.presetFolderNames[static_cast<std::size_t>(row - 1)] : std::string();
    RefreshPresetBrowser(false);
}

void PresetBrowserCommands::ClosePresetBrowser() {
    PresetBrowserModel* browser = Model();
    if (browser == nullptr) return;
    browser->open = false;
    browser->overwriteQuestion = false;
    browser->Changed();
    UpdatePresetBrowserTextEdit();
}

void PresetBrowserCommands::UpdatePresetBrowserTextEdit() {
    PresetBrowserModel* browser = Model();
    if (browser == nullptr || !browser->nameField) return;
    const bool visible = browser->open && state_.presetBrowserMode == kPresetBrowserSave;
    // Skips the second Changed call when the field's visibility is already right.
    if (browser->nameFieldVisible == visible) return;
    browser->nameFieldVisible = visible;
    browser->Changed();
}

std::string PresetBrowserCommands::GetPresetNameFromField() const {
    const PresetBrowserModel* browser = Model();
    if (browser == nullptr || !browser->nameField) return core_.Document().samplerDocument.preset_name;
    // Cutting comes last so that the 30-byte limit holds for the cleaned text. Backslashes are
    // kept here, unlike in folder names.
    return CutUtf8(MakeValidUtf8(CleanTypedName(*browser->nameField, false)), kPresetNameMaxBytes);
}

// current counts presets only, while presets maps back to rows. For a folder followed by A and B,
// presets is {1, 2}; with A as reference, current is 0, and target 1 loads row 2.
bool PresetBrowserCommands::StepPresetSelection(int direction) {
    const std::string reference = state_.presetBrowserMode == kPresetBrowserSave
                                      ? GetPresetNameFromField()
                                      : core_.Document().samplerDocument.preset_name;
    std::vector<std::size_t> presets;
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < state_.presetEntries.size(); ++i) {
        if (state_.presetEntries[i].isFolder) continue;
        if (state_.presetEntries[i].displayName == reference) current = presets.size();
        presets.push_back(i);
    }
    if (presets.empty()) return false;
    const std::optional<std::size_t> target = StepTarget(presets.size(), current, direction);
    // No target to step to still returns true, so the key counts as handled.
    if (!target) return true;
    state_.lastPresetClickName.clear();
    state_.lastPresetClickTime = 0.0;
    const std::size_t index = presets[*target];
    LoadPresetFromBrowser(static_cast<int>(index));
    // Cleared again after loading, so a mouse click on the same preset right afterwards is not
    // taken for a double click.
    state_.lastPresetClickName.clear();
    PresetBrowserModel* browser = Model();
    if (browser != nullptr && browser->open && index < browser->fileRows.size())
        browser->ScrollToRow(static_cast<int>(index));
    return true;
}

void PresetBrowserCommands::UseDefaultName() {
    PresetBrowserModel* browser = Model();
    if (browser == nullptr) return;
    if (browser->nameField) browser->nameField = "Default";
    state_.selectedPresetFolder.clear();
    state_.overwritePending = false;
    state_.overwritePendingName.clear();
    browser->overwriteQuestion = false;
    RefreshPresetBrowser(false);
}

void PresetBrowserCommands::PresetFolderUp() {
    if (state_.factorySubPath.empty()) return;
    state_.factorySubPath.pop_back();
    RefreshPresetBrowser(false);
}

// Disarms the question even if the browser is closed. When open, the refresh also moves the save
// mode highlight to the name now in the field.
void PresetBrowserCommands::NameFieldChanged() {
    state_.overwritePending = false;
    state_.overwritePendingName.clear();
    PresetBrowserModel* browser = Model();
    if (browser == nullptr || !browser->open) return;
    browser->overwriteQuestion = false;
    RefreshPresetBrowser(false);
}

}  // namespace zelk::vst3
