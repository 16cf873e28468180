/*
 * Runs the sample browser: it lists the root folders and the chosen folder's contents, loads
 * clicked files into the selected slot and manages the user's folders and recordings. The position
 * is held in state_ as a root index plus a stack of subfolder names. Most commands change that
 * state and then call RefreshLoadDialog, which rebuilds the lists from disk and publishes them
 * through the model. Rows are addressed by index, so the state's path lists and the model's rows
 * must keep the same order.
 */
#include "ui/editor/sample_browser_commands.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "document/identifiers.h"
#include "document/text_utils.h"
#include "library/file_names.h"
#include "library/preferences.h"
#include "library/preset_library.h"
#include "library/sample_decoding.h"
#include "library/sample_names.h"
#include "library/user_folders.h"
#include "platform/utf8_path.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/editor_file_rules.h"
#include "ui/editor/list_step.h"

namespace zelk::vst3 {

namespace fs = std::filesystem;

namespace {

// What a row is: a folder only when it is one itself; a link to a folder
// is not entered, as the preset walks do not enter one. Listing, clicking
// and stepping all ask this.
bool IsFolderNoFollow(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// Unlike IsFolderNoFollow this follows links, so a root folder may itself be a link. An empty
// path, as for a location that does not exist, is no folder.
bool IsFolder(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

void SortByName(std::vector<fs::path>& paths) {
    std::sort(paths.begin(), paths.end(),
              [](const fs::path& a, const fs::path& b) { return NameBytesLess(FileNameText(a), FileNameText(b)); });
}

// A size that cannot be read leaves the column blank; the file is still listed.
std::string SizeText(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? std::string() : FormatByteSize(static_cast<std::uint64_t>(size));
}

}  // namespace

// May be null when no dialog is attached, so callers test it before use.
SampleBrowserModel* SampleBrowserCommands::Model() const { return core_.Services().loadSampleDialog; }

// Decodes and converts the file first and touches the slot only on success, so a failed load keeps
// the old sample. After that the slot, the engine, the panel and the browser are updated in turn.
void SampleBrowserCommands::LoadSampleFileIntoSlot(const fs::path& path) {
    const std::string name = FileNameText(path);
    const int channel = state_.useRightChannel ? kSecondChannel : kFirstChannel;
    SampleFileLoad load = LoadSampleFile(path, channel, kSampleLimitSeconds, kSlotSampleRate);
    switch (load.status) {
        case SampleFileStatus::kUnreadable:
            return;
        case SampleFileStatus::kNotRegularFile:
            core_.Alert("Load failed", "Could not read \"" + MakeValidUtf8(name) + "\": it is not a regular file.");
            return;
        case SampleFileStatus::kUndecodable:
            core_.Alert("Load failed", "Could not read \"" + MakeValidUtf8(name) + "\".");
            return;
        case SampleFileStatus::kConverted:
            break;
    }
    // Only the kConverted case gets here, so the sample can be dereferenced. Its byte buffer is
    // moved out below, while the count and the truncated flag remain readable.
    ConvertedSample& converted = *load.sample;
    SlotRecord& slot = core_.SelectedSlotRecord();
    slot.sample_data = std::move(converted.wavBytes);
    // A fresh id marks the contents as new even when the byte count happens to match the old
    // sample's.
    slot.sample_id = MakeRandomId();
    slot.sample_length_smpl = static_cast<std::int32_t>(converted.sampleCount);
    ResetSampleRange(slot);
    slot.sample_path = MakeValidUtf8(Utf8FromPath(path));
    slot.source_file_name = MakeValidUtf8(name);
    slot.display_file_name = SampleDisplayName(name);
    core_.PresetSize().Forget();

    core_.PushSlotSampleToEngine(core_.SelectedSlotIndex());
    core_.PushSamplerState();
    core_.Views().SyncSamplerPanel();
    // Set before the refresh, which takes the highlighted row from it. The raw name is kept, not
    // the repaired one, because stepping compares it with names read from disk.
    state_.lastLoadedName = name;
    state_.lastLoadedPath = path;
    RefreshLoadDialog();
    core_.Status("LOAD", MakeValidUtf8(name));
    // Restarted after the engine has the new sample, so that is what gets played.
    if (state_.auditionOn) core_.RestartAudition();
    if (converted.truncated) {
        core_.Alert("Import truncated", "Slots are limited to " + std::to_string(kSampleLimitSeconds) +
                                            " seconds each: only the beginning was loaded.");
    }
}

// Handles a click on a file row: folders are entered; a file is loaded, or only played again if it
// is the one already loaded. A failed load does not set lastLoadedPath, so a later click tries the
// file again.
void SampleBrowserCommands::LoadSampleFromDialog(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= state_.currentEntries.size()) return;
    // Must be a copy: both branches can reach RefreshLoadDialog, which clears currentEntries and
    // would leave a reference dangling.
    const fs::path path = state_.currentEntries[static_cast<std::size_t>(index)];
    if (IsFolderNoFollow(path)) {
        state_.folderStack.push_back(FileNameText(path));
        state_.lastLoadedName.clear();
        state_.lastLoadedPath.clear();
        state_.lastClickedName.clear();
        RefreshLoadDialog();
        return;
    }
    const std::string name = FileNameText(path);
    const double now = core_.NowMs();
    // The first click has already loaded the file, so a quick second one on the same name closes
    // the browser.
    const bool doubleClick = name == state_.lastClickedName && now - state_.lastClickTime < kDoubleClickMs;
    state_.lastClickedName = name;
    state_.lastClickTime = now;
    if (doubleClick) {
        CloseLoadSampleDialog();
    } else if (path != state_.lastLoadedPath) {
        LoadSampleFileIntoSlot(path);
    } else if (state_.auditionOn) {
        core_.RestartAudition();
    }
}

// Joins the root and the stack: root /samples with "Drums" and "Kicks" gives /samples/Drums/Kicks.
// Without a valid root the path is empty, and ListSampleFolder then lists nothing.
fs::path SampleBrowserCommands::SelectedSampleFolderPath() const {
    const int root = state_.selectedRoot;
    if (root < 0 || static_cast<std::size_t>(root) >= state_.rootFolders.size()) return {};
    fs::path folder = state_.rootFolders[static_cast<std::size_t>(root)];
    for (const std::string& name : state_.folderStack) folder /= name;
    return folder;
}

// Stores the chosen folder in the preferences and then selects it. A folder already stored is not
// added twice, but it is still selected.
void SampleBrowserCommands::AddSampleFolder() {
    if (core_.Services().chooser == nullptr) return;
    FileChooserRequest request;
    request.mode = FileChooserMode::kChooseFolder;
    request.title = "Add sample folder";
    const std::optional<std::string> chosen = core_.Services().chooser->Run(request);
    if (!chosen || chosen->empty()) return;
    // Checked before the preferences are touched, as they need a user data folder to be saved in.
    if (UserDataDirectory().empty()) {
        core_.Alert("Add sample folder", kNoUserDataMessage);
        return;
    }
    // The preferences hold UTF-8 text: a path that is not would come back
    // as another, missing folder.
    if (MakeValidUtf8(*chosen) != *chosen) {
        core_.Alert("Add sample folder", "This folder's name cannot be stored: rename it and add it again.");
        return;
    }
    Preferences preferences = LoadPreferences();
    std::vector<std::string>& folders = preferences.sample_folders;
    if (std::find(folders.begin(), folders.end(), *chosen) == folders.end()) {
        folders.push_back(*chosen);
        SavePreferences(preferences);
    }
    state_.selectedRoot = -1;
    state_.folderStack.clear();
    // Rebuilds rootFolders from the saved preferences, so the search below can find the new
    // folder.
    RefreshLoadDialog();
    const fs::path chosenPath = PathFromUtf8(*chosen).lexically_normal();
    const auto& roots = state_.rootFolders;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        // Compares normalized paths, so spellings such as a/./b and a/b match.
        if (roots[i].lexically_normal() == chosenPath) {
            SelectLoadDialogRoot(static_cast<int>(i));
            // Stops at once, because SelectLoadDialogRoot has just rebuilt the list this loop runs
            // over.
            break;
        }
    }
}

void SampleBrowserCommands::RemoveLoadDialogFolder(int rootIndex) {
    if (rootIndex < 0 || static_cast<std::size_t>(rootIndex) >= state_.rootFolders.size()) return;
    const fs::path root = state_.rootFolders[static_cast<std::size_t>(rootIndex)];
    if (core_.Services().messages == nullptr) return;
    // The callback gets the folder's text rather than its row, which could mean another folder by
    // the time the user answers.
    const std::string text = Utf8FromPath(root);
    core_.Services().messages->AskConfirm("Remove folder",
                                          "Remove \"" + MakeValidUtf8(LastComponentText(root)) + "\" from the list ?",
                                          "Remove", [this, text] { RemoveSampleFolderFromList(text); });
}

void SampleBrowserCommands::RemoveSampleFolderFromList(const std::string& folderText) {
    if (UserDataDirectory().empty()) {
        core_.Alert("Remove folder", kNoUserDataMessage);
        return;
    }
    Preferences preferences = LoadPreferences();
    // Removes each equal entry and does nothing if the folder is not stored. Only the list
    // changes; the folder on disk stays.
    std::erase(preferences.sample_folders, folderText);
    SavePreferences(preferences);
    state_.selectedRoot = -1;
    state_.folderStack.clear();
    state_.lastLoadedName.clear();
    state_.lastLoadedPath.clear();
    RefreshLoadDialog();
}

// Rebuilds everything shown, in a fixed order: roots, a valid selection, the file list, then the
// model fields, with a single Changed() at the end so the view never shows a half-filled model.
// The state is brought up to date even without a dialog.
void SampleBrowserCommands::RefreshLoadDialog() {
    SampleBrowserState& state = state_;
    state.rootFolders.clear();
    std::vector<BrowserRow> folderRows;
    // Adds to both lists at once, so a folder row's index is also its index in rootFolders.
    const auto addRoot = [&](const fs::path& path, const std::string& name, bool deletable) {
        state.rootFolders.push_back(path);
        folderRows.push_back(BrowserRow{name, {}, true, deletable});
    };
    if (IsFolder(FactoryFolderPath())) addRoot(FactoryFolderPath(), "Factory", false);
    const fs::path recordings = RecordingsFolderPath();
    if (IsFolder(recordings)) addRoot(recordings, "Recordings", false);
    for (const std::string& folder : LoadPreferences().sample_folders)
        addRoot(PathFromUtf8(folder), MakeValidUtf8(LastComponentText(PathFromUtf8(folder))), true);

    const int roots = static_cast<int>(state.rootFolders.size());
    // A selection past the end falls back to the first root: with three roots, index 3 becomes -1
    // and then 0. The subfolder stack is cleared with it, since its names belonged to the old
    // root. With no roots, -1 stays.
    if (state.selectedRoot >= roots) state.selectedRoot = -1;
    if (state.selectedRoot < 0 && roots > 0) {
        state.selectedRoot = 0;
        state.folderStack.clear();
    }
    ListSampleFolder();

    SampleBrowserModel* dialog = Model();
    if (dialog == nullptr) return;
    dialog->folderRows = std::move(folderRows);
    dialog->selectedRoot = state.selectedRoot;
    dialog->highlightedName = MakeValidUtf8(state.lastLoadedName);
    std::string pathText;
    // The separator goes only between names: "Drums" and "Kicks" become "Drums/Kicks", and the
    // root itself gives an empty text.
    for (const std::string& name : state.folderStack) pathText += (pathText.empty() ? "" : "/") + name;
    dialog->pathText = MakeValidUtf8(pathText);
    dialog->insideSubfolder = !state.folderStack.empty();
    dialog->channelLabel = state.useRightChannel ? "RIGHT" : "LEFT";
    dialog->auditionOn = state.auditionOn;
    dialog->level = core_.AuditionVolume();
    dialog->slot = core_.SelectedSlotIndex();
    dialog->Changed();
}

// Lists subfolders first and then WAV files, each group sorted by name; other entries are left
// out.
void SampleBrowserCommands::ListSampleFolder() {
    SampleBrowserState& state = state_;
    state.currentEntries.clear();
    const fs::path folder = SelectedSampleFolderPath();
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    if (!folder.empty()) {
        std::error_code error;
        fs::directory_iterator it(folder, error);
        // The error_code forms do not throw: a folder that cannot be opened gives an empty list,
        // and a failure midway keeps what was read so far.
        for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
            if (IsFolderNoFollow(it->path())) {
                folders.push_back(it->path());
            } else if (IsWavFileName(it->path())) {
                files.push_back(it->path());
            }
        }
    }
    SortByName(folders);
    SortByName(files);
    // Decides whether file rows offer deletion; outside the recordings they do not.
    const bool inRecordings = IsBelowFolder(folder, RecordingsFolderPath());
    std::vector<BrowserRow> rows;
    for (const fs::path& path : folders) {
        // Path and row are added together here and in the next loop, so a clicked row number finds
        // its path in currentEntries.
        state.currentEntries.push_back(path);
        rows.push_back(BrowserRow{MakeValidUtf8(FileNameText(path)), {}, true, false});
    }
    for (const fs::path& path : files) {
        state.currentEntries.push_back(path);
        rows.push_back(BrowserRow{MakeValidUtf8(FileNameText(path)), SizeText(path), false, inRecordings});
    }
    if (Model() != nullptr) Model()->fileRows = std::move(rows);
}

void SampleBrowserCommands::SelectLoadDialogRoot(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= state_.rootFolders.size()) return;
    state_.selectedRoot = index;
    state_.folderStack.clear();
    state_.lastLoadedName.clear();
    state_.lastLoadedPath.clear();
    RefreshLoadDialog();
}

// Stops the audition even if the dialog is already closed. The open test then keeps a close that
// began in the view from notifying it again.
void SampleBrowserCommands::CloseLoadSampleDialog() {
    core_.StopAudition();
    SampleBrowserModel* dialog = Model();
    if (dialog == nullptr || !dialog->open) return;
    dialog->open = false;
    dialog->Changed();
}

bool SampleBrowserCommands::StepLoadDialogSelection(int direction) {
    std::vector<std::size_t> files;
    std::optional<std::size_t> current;
    const auto& entries = state_.currentEntries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (IsFolderNoFollow(entries[i])) continue;
        // Taken before the push, so it is the position within files, not the row number.
        if (FileNameText(entries[i]) == state_.lastLoadedName) current = files.size();
        files.push_back(i);
    }
    if (files.empty()) return false;
    const std::optional<std::size_t> target = StepTarget(files.size(), current, direction);
    if (!target) return true;
    // Forgets the last click, so loading through the click handler cannot pass for a double click
    // and close the browser.
    state_.lastClickedName.clear();
    state_.lastClickTime = 0.0;
    LoadSampleFromDialog(static_cast<int>(files[*target]));
    // The handler recorded this step as a click; clearing it keeps a real click right afterwards
    // from counting as the second one.
    state_.lastClickedName.clear();
    if (Model() != nullptr && Model()->open) Model()->ScrollToRow(static_cast<int>(files[*target]));
    return true;
}

// Starts at the top of the root selected last time; the channel and audition settings also carry
// over.
void SampleBrowserCommands::OpenLoadSampleDialog() {
    SampleBrowserModel* dialog = Model();
    if (dialog == nullptr) return;
    state_.folderStack.clear();
    state_.lastLoadedName.clear();
    state_.lastLoadedPath.clear();
    // Set before the refresh, because the binding's Changed() hides the view while open is false.
    dialog->open = true;
    RefreshLoadDialog();
}

void SampleBrowserCommands::LoadDialogFolderUp() {
    if (state_.folderStack.empty()) return;
    state_.folderStack.pop_back();
    // The highlight goes by name alone, so a file of the same name in the parent folder would
    // otherwise appear as loaded.
    state_.lastLoadedName.clear();
    state_.lastLoadedPath.clear();
    RefreshLoadDialog();
}

// Takes effect with the next file loaded; the slot's present sample is not converted again.
void SampleBrowserCommands::ToggleLoadDialogChannel() {
    state_.useRightChannel = !state_.useRightChannel;
    RefreshLoadDialog();
}

void SampleBrowserCommands::ToggleLoadDialogAudition() {
    state_.auditionOn = !state_.auditionOn;
    if (state_.auditionOn)
        core_.RestartAudition();
    else
        core_.StopAudition();
    RefreshLoadDialog();
}

// The refresh reads the level back from the core, so the view shows the value the core holds.
void SampleBrowserCommands::SetLoadDialogLevel(int level) {
    core_.SetAuditionVolume(level);
    RefreshLoadDialog();
}

void SampleBrowserCommands::DeleteRecordingFromDialog(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= state_.currentEntries.size()) return;
    if (core_.Services().messages == nullptr) return;
    // Copied for the callback, since a refresh while the question is open may put another file on
    // this row.
    const fs::path path = state_.currentEntries[static_cast<std::size_t>(index)];
    core_.Services().messages->AskConfirm("Delete recording", "Delete \"" + MakeValidUtf8(FileNameText(path)) + "\" ?",
                                          "Delete", [this, path] { DeleteRecording(path); });
}

void SampleBrowserCommands::DeleteRecording(const fs::path& path) {
    // The row may have changed on disk since it was listed: only a plain
    // file below the recordings folder goes, never a link or a folder.
    const fs::path recordings = RecordingsFolderPath();
    std::error_code error;
    // symlink_status does not follow links, so a link to a regular file is not regular here and
    // stays.
    const bool regular = fs::is_regular_file(fs::symlink_status(path, error));
    if (regular && IsBelowFolder(path, recordings) && path.lexically_normal() != recordings.lexically_normal())
        fs::remove(path, error);
    // Runs whether or not something was removed, so the list shows what is on disk after a refusal
    // or failure too.
    RefreshLoadDialog();
}

}  // namespace zelk::vst3
