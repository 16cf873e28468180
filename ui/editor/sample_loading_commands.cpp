// Loading sample files into the selected slot, the sample browser's folders,
// and handing the stored slot samples to the engine.
#include <algorithm>
#include <system_error>
#include <utility>

#include "document/identifiers.h"
#include "document/text_utils.h"
#include "document/wav16.h"
#include "library/file_names.h"
#include "library/preferences.h"
#include "library/preset_library.h"
#include "library/sample_decoding.h"
#include "library/sample_names.h"
#include "library/user_folders.h"
#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

namespace fs = std::filesystem;

namespace {

// What a row is: a folder only when it is one itself; a link to a folder
// is not entered, as the preset walks do not enter one. Listing, clicking
// and stepping all ask this.
bool IsFolderNoFollow(const fs::path& path) {
    // The error_code overload keeps a missing or unreadable path from throwing: it counts as no
    // folder.
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// Unlike the check above, this one follows links, so a link to a folder passes. An empty path or a
// failed lookup gives false.
bool IsFolder(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

void SortByName(std::vector<fs::path>& paths) {
    std::sort(paths.begin(), paths.end(),
              [](const fs::path& a, const fs::path& b) { return NameBytesLess(FileNameText(a), FileNameText(b)); });
}

// A size that cannot be read gives an empty text, so the file keeps its row, just without a size.
std::string SizeText(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? std::string() : FormatByteSize(static_cast<std::uint64_t>(size));
}

}  // namespace

// Decodes the file first and touches the slot only once that has succeeded, so after a failed load
// the slot still holds its earlier sample. The order after that matters: document, engine, panel,
// then the browser's list.
void EditorCore::LoadSampleFileIntoSlot(const fs::path& path) {
    const std::string name = FileNameText(path);
    const int channel = sampleBrowser.useRightChannel ? kSecondChannel : kFirstChannel;
    SampleFileLoad load = LoadSampleFile(path, channel, kSampleLimitSeconds, kSlotSampleRate);
    switch (load.status) {
        // The one failure that ends without a message; the two below name the file in an alert.
        case SampleFileStatus::kUnreadable:
            return;
        case SampleFileStatus::kNotRegularFile:
            Alert("Load failed", "Could not read \"" + MakeValidUtf8(name) + "\": it is not a regular file.");
            return;
        case SampleFileStatus::kUndecodable:
            Alert("Load failed", "Could not read \"" + MakeValidUtf8(name) + "\".");
            return;
        case SampleFileStatus::kConverted:
            break;
    }
    // Reached only with kConverted, the status that must come with a sample. The reference points
    // into load, and only wavBytes is moved out, so sampleCount and truncated can still be read
    // below.
    ConvertedSample& converted = *load.sample;
    SlotRecord& slot = SelectedSlotRecord();
    slot.sample_data = std::move(converted.wavBytes);
    slot.sample_id = MakeRandomId();
    // The new sample plays in full: 48000 samples give start 0 and end 48000. Start, end and the
    // three offsets are positions within the old sample and must not outlive it. Fields not set
    // here, such as loop_mode, keep their values.
    slot.sample_length_smpl = static_cast<std::int32_t>(converted.sampleCount);
    slot.sample_end_smpl = slot.sample_length_smpl;
    slot.sample_start_smpl = 0;
    slot.sample_start_offset_smpl = 0;
    slot.sample_end_offset_smpl = 0;
    slot.sample_loop_offset_smpl = 0;
    slot.sample_path = MakeValidUtf8(path.string());
    slot.source_file_name = MakeValidUtf8(name);
    slot.display_file_name = SampleDisplayName(name);
    presetSizeKey.clear();

    // Reads the bytes back from the document, so it has to follow the assignments above.
    PushSlotSampleToEngine(SelectedSlotIndex());
    PushSamplerState();
    Views().SyncSamplerPanel();
    // Set before the refresh, which copies lastLoadedName into the dialog as the highlighted row.
    sampleBrowser.lastLoadedName = name;
    sampleBrowser.lastLoadedPath = path;
    RefreshLoadDialog();
    Status("LOAD", MakeValidUtf8(name));
    if (sampleBrowser.auditionOn) RestartAudition();
    // A cut sample is still a finished load: the slot keeps the beginning, and the alert only
    // reports the cut.
    if (converted.truncated) {
        Alert("Import truncated", "Slots are limited to " + std::to_string(kSampleLimitSeconds) +
                                      " seconds each: only the beginning was loaded.");
    }
}

// The index counts rows as ListSampleFolder lays them out, folders first: with two folders and
// three files, index 2 is the first file. An index outside the list is ignored.
void EditorCore::LoadSampleFromDialog(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sampleBrowser.currentEntries.size()) return;
    // A copy, because the refreshes reached from here clear and refill currentEntries, which would
    // leave a reference dangling.
    const fs::path path = sampleBrowser.currentEntries[static_cast<std::size_t>(index)];
    if (IsFolderNoFollow(path)) {
        // The stack holds bare names below the selected root; SelectedSampleFolderPath joins them
        // again. Forgetting the last click keeps a file of the same name inside the folder from
        // completing a double click.
        sampleBrowser.folderStack.push_back(FileNameText(path));
        sampleBrowser.lastLoadedName.clear();
        sampleBrowser.lastLoadedPath.clear();
        sampleBrowser.lastClickedName.clear();
        RefreshLoadDialog();
        return;
    }
    const std::string name = FileNameText(path);
    const double now = NowMs();
    const bool doubleClick =
        name == sampleBrowser.lastClickedName && now - sampleBrowser.lastClickTime < kDoubleClickMs;
    sampleBrowser.lastClickedName = name;
    sampleBrowser.lastClickTime = now;
    // The first click on a file loads it, and a second one soon enough closes the dialog without
    // loading again. A later click on the file already loaded only replays it, which leaves the
    // slot's start and end as the user set them.
    if (doubleClick) {
        CloseLoadSampleDialog();
    } else if (path != sampleBrowser.lastLoadedPath) {
        LoadSampleFileIntoSlot(path);
    } else if (sampleBrowser.auditionOn) {
        RestartAudition();
    }
}

// Parses the slot's stored WAV bytes and hands them to the engine as floats. Without a hook, with
// a slot out of range, or with bytes that are empty or do not parse, the hook is not called.
void EditorCore::PushSlotSampleToEngine(int slot) {
    if (hooks.setSlotSample == nullptr || slot < 0 || slot >= kPresetSlotCount) return;
    const std::vector<std::uint8_t>& bytes = document.samplerDocument.slots[static_cast<std::size_t>(slot)].sample_data;
    if (bytes.empty()) return;
    const std::optional<Int16Sample> sample = ParseWavBytes(bytes);
    if (!sample) return;
    const std::vector<float> values = Pcm16ToFloat(*sample);
    // The values live only until this function returns, so the pointer is good just for the
    // duration of the call.
    hooks.setSlotSample(hooks.engine, slot, values.data(), static_cast<std::int32_t>(values.size()),
                        static_cast<double>(sample->sampleRate));
}

void EditorCore::PushAllSlotSamplesToEngine() {
    for (int slot = 0; slot < kPresetSlotCount; ++slot) PushSlotSampleToEngine(slot);
}

// Joins the selected root and the entered folders: root "/samples" with the stack "drums", "kicks"
// gives "/samples/drums/kicks". Without a valid root the path is empty, which ListSampleFolder
// takes as nothing to list.
fs::path EditorCore::SelectedSampleFolderPath() const {
    const int root = sampleBrowser.selectedRoot;
    if (root < 0 || static_cast<std::size_t>(root) >= sampleBrowser.rootFolders.size()) return {};
    fs::path folder = sampleBrowser.rootFolders[static_cast<std::size_t>(root)];
    for (const std::string& name : sampleBrowser.folderStack) folder /= name;
    return folder;
}

// Stores the chosen folder in the preferences, rebuilds the list from them and then selects the
// new row. A cancelled chooser changes nothing.
void EditorCore::AddSampleFolder() {
    if (services.chooser == nullptr) return;
    FileChooserRequest request;
    request.mode = FileChooserMode::kChooseFolder;
    request.title = "Add sample folder";
    const std::optional<std::string> chosen = services.chooser->Run(request);
    if (!chosen || chosen->empty()) return;
    if (UserDataDirectory().empty()) {
        Alert("Add sample folder", kNoUserDataMessage);
        return;
    }
    // The preferences hold UTF-8 text: a path that is not would come back
    // as another, missing folder.
    if (MakeValidUtf8(*chosen) != *chosen) {
        Alert("Add sample folder", "This folder's name cannot be stored: rename it and add it again.");
        return;
    }
    Preferences preferences = LoadPreferences();
    std::vector<std::string>& folders = preferences.sample_folders;
    // A folder already in the list is not stored twice, but the code below still selects its row.
    if (std::find(folders.begin(), folders.end(), *chosen) == folders.end()) {
        folders.push_back(*chosen);
        SavePreferences(preferences);
    }
    // With -1 the refresh falls back to the first root, which stays selected if the search below
    // finds no match.
    sampleBrowser.selectedRoot = -1;
    sampleBrowser.folderStack.clear();
    RefreshLoadDialog();
    // Both sides are normalised as text, so "/a/./b" matches "/a/b"; links are not resolved.
    const fs::path chosenPath = fs::path(*chosen).lexically_normal();
    const auto& roots = sampleBrowser.rootFolders;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (roots[i].lexically_normal() == chosenPath) {
            // This call rebuilds the list that roots refers to. Leaving the loop at once also
            // keeps the first match when two rows lead to the same folder.
            SelectLoadDialogRoot(static_cast<int>(i));
            break;
        }
    }
}

void EditorCore::RemoveLoadDialogFolder(int rootIndex) {
    if (rootIndex < 0 || static_cast<std::size_t>(rootIndex) >= sampleBrowser.rootFolders.size()) return;
    const fs::path root = sampleBrowser.rootFolders[static_cast<std::size_t>(rootIndex)];
    if (services.messages == nullptr) return;
    const std::string text = root.string();
    // The callback carries the folder's text and not its row number, so a list rebuilt before the
    // answer cannot make it remove another folder. It also holds this, so the editor must still
    // exist when the answer comes.
    services.messages->AskConfirm("Remove folder",
                                  "Remove \"" + MakeValidUtf8(LastComponentText(root)) + "\" from the list ?",
                                  "Remove", [this, text] { RemoveSampleFolderFromList(text); });
}

// Takes the folder out of the preferences only; the folder on disk is left alone. The list is then
// rebuilt with the first root selected and no file highlighted.
void EditorCore::RemoveSampleFolderFromList(const std::string& folderText) {
    if (UserDataDirectory().empty()) {
        Alert("Remove folder", kNoUserDataMessage);
        return;
    }
    Preferences preferences = LoadPreferences();
    // Erases every entry with exactly this text; without a match the list stays as it is.
    std::erase(preferences.sample_folders, folderText);
    SavePreferences(preferences);
    sampleBrowser.selectedRoot = -1;
    sampleBrowser.folderStack.clear();
    sampleBrowser.lastLoadedName.clear();
    sampleBrowser.lastLoadedPath.clear();
    RefreshLoadDialog();
}

// Rebuilds the roots and the file list from disk and preferences, then fills the dialog's model if
// there is one. Entry i of rootFolders belongs to row i of folderRows, which is what lets a row
// number serve as a root index.
void EditorCore::RefreshLoadDialog() {
    SampleBrowserState& state = sampleBrowser;
    state.rootFolders.clear();
    std::vector<BrowserRow> folderRows;
    // The one place that adds a root, so that the two lists cannot drift apart.
    const auto addRoot = [&](const fs::path& path, const std::string& name, bool deletable) {
        state.rootFolders.push_back(path);
        folderRows.push_back(BrowserRow{name, {}, true, deletable});
    };
    if (IsFolder(FactoryFolderPath())) addRoot(FactoryFolderPath(), "Factory", false);
    const fs::path recordings = RecordingsFolderPath();
    if (IsFolder(recordings)) addRoot(recordings, "Recordings", false);
    // Listed without checking that the folder exists, so one that is missing keeps a row from
    // which it can be removed.
    for (const std::string& folder : LoadPreferences().sample_folders)
        addRoot(fs::path(folder), MakeValidUtf8(LastComponentText(folder)), true);

    const int roots = static_cast<int>(state.rootFolders.size());
    // A selection past the end falls back to the first root: with three roots, index 3 becomes -1
    // and then 0, at the top level. A valid one keeps its subfolders. With no roots it stays -1.
    if (state.selectedRoot >= roots) state.selectedRoot = -1;
    if (state.selectedRoot < 0 && roots > 0) {
        state.selectedRoot = 0;
        state.folderStack.clear();
    }
    // Needs the settled selection, and must fill the file rows before Changed is called below.
    ListSampleFolder();

    SampleBrowserModel* dialog = services.loadSampleDialog;
    if (dialog == nullptr) return;
    dialog->folderRows = std::move(folderRows);
    dialog->selectedRoot = state.selectedRoot;
    // Converted the same way as the row names, so the two texts can match.
    dialog->highlightedName = MakeValidUtf8(state.lastLoadedName);
    std::string pathText;
    for (const std::string& name : state.folderStack) pathText += (pathText.empty() ? "" : "/") + name;
    dialog->pathText = MakeValidUtf8(pathText);
    dialog->insideSubfolder = !state.folderStack.empty();
    dialog->channelLabel = state.useRightChannel ? "RIGHT" : "LEFT";
    dialog->auditionOn = state.auditionOn;
    dialog->Changed();
}

// Fills currentEntries and the dialog's file rows in the same order. It does not announce the
// change; RefreshLoadDialog does that once the whole model is set.
void EditorCore::ListSampleFolder() {
    SampleBrowserState& state = sampleBrowser;
    state.currentEntries.clear();
    const fs::path folder = SelectedSampleFolderPath();
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    if (!folder.empty()) {
        std::error_code error;
        // A folder that cannot be opened sets the error and gives an empty list; an error on the
        // way ends the loop with the entries found so far.
        fs::directory_iterator it(folder, error);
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
    // Only files below the recordings folder get the flag that marks a row as deletable.
    const bool inRecordings = IsBelowFolder(folder, RecordingsFolderPath());
    std::vector<BrowserRow> rows;
    for (const fs::path& path : folders) {
        state.currentEntries.push_back(path);
        rows.push_back(BrowserRow{MakeValidUtf8(FileNameText(path)), {}, true, false});
    }
    for (const fs::path& path : files) {
        state.currentEntries.push_back(path);
        rows.push_back(BrowserRow{MakeValidUtf8(FileNameText(path)), SizeText(path), false, inRecordings});
    }
    if (services.loadSampleDialog != nullptr) services.loadSampleDialog->fileRows = std::move(rows);
}

// Starts at the top of the chosen root. With the last loaded file forgotten, no row is highlighted
// and a click on that file loads it again.
void EditorCore::SelectLoadDialogRoot(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sampleBrowser.rootFolders.size()) return;
    sampleBrowser.selectedRoot = index;
    sampleBrowser.folderStack.clear();
    sampleBrowser.lastLoadedName.clear();
    sampleBrowser.lastLoadedPath.clear();
    RefreshLoadDialog();
}

// The audition stops even when there is no dialog or it is already closed.
void EditorCore::CloseLoadSampleDialog() {
    StopAudition();
    SampleBrowserModel* dialog = services.loadSampleDialog;
    if (dialog == nullptr || !dialog->open) return;
    dialog->open = false;
    dialog->Changed();
}

// Moves to another file in the list and loads it, skipping folders. False means that the folder
// has no files; true is returned even when there is no further file to step to.
bool EditorCore::StepLoadDialogSelection(int direction) {
    // Maps positions among the files to entry indices: with folders at 0 and 1 and files at 2, 3
    // and 4, it holds 2, 3, 4. If entry 3 was loaded last, current is 1, and a target of 2 loads
    // entry 4.
    std::vector<std::size_t> files;
    std::optional<std::size_t> current;
    const auto& entries = sampleBrowser.currentEntries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (IsFolderNoFollow(entries[i])) continue;
        if (FileNameText(entries[i]) == sampleBrowser.lastLoadedName) current = files.size();
        files.push_back(i);
    }
    if (files.empty()) return false;
    const std::optional<std::size_t> target = StepTarget(files.size(), current, direction);
    if (!target) return true;
    // Without this, stepping to the file clicked a moment ago could count as a double click and
    // close the dialog.
    sampleBrowser.lastClickedName.clear();
    sampleBrowser.lastClickTime = 0.0;
    LoadSampleFromDialog(static_cast<int>(files[*target]));
    // The load has just recorded the file as clicked; forgetting it keeps a real click that
    // follows from passing as the second one.
    sampleBrowser.lastClickedName.clear();
    return true;
}

}  // namespace zelk::vst3
