// The preset browser's commands: load, save with the overwrite question,
// library folders, deletions, the folder shown and the size estimate.
#include <algorithm>
#include <cstdio>
#include <system_error>

#include "document/json_text.h"
#include "document/preset_json.h"
#include "document/sample_text_splice.h"
#include "document/sequencer_json_reader.h"
#include "document/state_document.h"
#include "document/text_utils.h"
#include "library/file_helpers.h"
#include "library/file_names.h"
#include "library/preset_file_reading.h"
#include "library/preset_library.h"
#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kMegabyteStep = 1000000;
constexpr std::uintmax_t kMebibyte = 1024 * 1024;

// Folds only A to Z, independent of the locale; bytes of non-ASCII UTF-8 characters must match
// exactly. The size test comes first because std::equal with three iterators would otherwise read
// past the end of a shorter b.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// On a file system that ignores case, Bass.json and bass.json differ as paths but are one file,
// which equivalent detects. When equivalent fails, for instance because a file is missing, it
// returns false and the paths count as different.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return a == b || fs::equivalent(a, b, error);
}

}  // namespace

// Uses decimal units: 12,345 bytes give "12 KB" and 1,540,000 give "1.5 MB". Rounding happens
// after the unit is chosen, so 999,999 bytes read "1000 KB" while 1,000,000 read "1.0 MB". The
// largest 64-bit value needs 19 characters, well within the buffer.
std::string PresetSizeTextFor(std::uint64_t bytes) {
    char text[32];
    if (bytes < kMegabyteStep) {
        std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) * 0.001);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) * 0.000001);
    }
    return text;
}

// Reads the file, applies whichever parts it can read and returns true when at least one was
// applied. A file with only a sequencer part therefore still counts as loaded and leaves the
// sampler settings alone, apart from the preset name.
bool EditorCore::LoadPresetFile(const fs::path& path) {
    std::string bytes;
    const std::string quoted = "\"" + MakeValidUtf8(FileNameText(path)) + "\"";
    switch (ReadPresetFileBytes(path, bytes)) {
        case PresetFileRead::kRead:
            break;
        case PresetFileRead::kUnreadable:
            return false;
        case PresetFileRead::kNotRegularFile:
            Alert("Load preset", "Could not load " + quoted + ": it is not a regular file.");
            return false;
        case PresetFileRead::kTooLarge:
            Alert("Load preset", "Could not load " + quoted + ": preset files are limited to " +
                                     std::to_string(kMaxPresetFileBytes / kMebibyte) + " MB.");
            return false;
    }
    bool applied = false;
    {
        // Holds back undo snapshots while the parts are applied one after the other. The block
        // ends before PushUndoSnapshot below, since the guard must be gone when the finished load
        // is recorded.
        UndoSuspendGuard guard(*this);
        const std::optional<nlohmann::json> parsed = ParseLargeJsonObject(bytes);
        if (parsed) {
            applied = ApplyPresetPart(*parsed);
            // The call stands left of the || on purpose: with the operands swapped, a successful
            // preset part would short-circuit it and the sequencer part would never be applied.
            applied = ApplySequencerPart(*parsed) || applied;
            if (const std::optional<bool> flag = UseSequencerFlagOf(*parsed)) {
                document.useSequencer = *flag;
                if (hooks.setUseSequencer != nullptr) hooks.setUseSequencer(hooks.engine, *flag);
                Views().ApplySequencerVisibility();
            }
        }
        if (applied) {
            // Set after ApplyPresetPart, which replaces the whole sampler record and would
            // overwrite the name. The name comes from the file, so a preset renamed on disk shows
            // its new name.
            document.samplerDocument.preset_name = MakeValidUtf8(UnescapeFileName(FileNameText(path.stem())));
            Views().RefreshTopBar();
        }
    }
    if (applied) {
        // Clearing the time of the last push keeps this snapshot from being judged against an edit
        // made just before the load.
        lastUndoPushMs = 0.0;
        PushUndoSnapshot();
    }
    return applied;
}

// Parses into a local record and moves it into the document only on success, so a part that cannot
// be read changes nothing. The engine and the panel are updated afterwards, from the document.
bool EditorCore::ApplyPresetPart(const nlohmann::json& parsed) {
    const nlohmann::json* part = FindPresetPart(parsed);
    if (part == nullptr) return false;
    PresetRecord record;
    std::string otherVersion;
    if (ParsePresetJsonValue(*part, record, otherVersion) != kPresetRead) return false;
    document.samplerDocument = std::move(record);
    // Drops the cached size, so the next PresetSizeText measures the new preset.
    presetSizeKey.clear();
    PushAllSlotSamplesToEngine();
    PushSamplerState();
    const PresetRecord& preset = document.samplerDocument;
    if (hooks.setRecordingInput != nullptr)
        hooks.setRecordingInput(hooks.engine, preset.rec_input_mode, preset.rec_input_level, preset.rec_monitor_level);
    Views().SyncSamplerPanel();
    return true;
}

bool EditorCore::ApplySequencerPart(const nlohmann::json& parsed) {
    const nlohmann::json* part = FindSequencerPart(parsed);
    if (part == nullptr) return false;
    std::string text = DumpJson(*part);
    // A part that does not read is skipped whole: the sequencer in use stays attached.
    SequencerDocument sequencer;
    std::string refusedVersion;
    if (ParseSequencerJson(text.data(), text.size(), sequencer, refusedVersion) != kSequencerJsonRead) return false;
    // The text is kept next to the parsed document, and PresetSizeText adds its length. It can be
    // moved only here, after the parser has read from its buffer.
    document.keptSequencerText = std::move(text);
    document.sequencerDocument = std::move(sequencer);
    document.sequencerAttached = true;
    // The following steps work on the sequencer document stored just above: the pattern choice
    // made for the old one is reset, then the image is compiled, and only then is the state pushed
    // and the panel redrawn.
    ResetPatternChoice();
    CompileSequencerImage();
    PushSequencerState();
    Views().RefreshSequencerPanel();
    return true;
}

// One click handler for three cases: a folder row is entered, a preset in save mode only lends its
// name to the name field, and a preset in load mode is loaded. An index outside the current list
// is ignored.
void EditorCore::LoadPresetFromBrowser(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= presetEntries.size()) return;
    // A copy, so the entry stays valid whatever the calls below do to presetEntries.
    const PresetEntry entry = presetEntries[static_cast<std::size_t>(index)];
    if (entry.isFolder) {
        factorySubPath.push_back(LastComponentText(entry.path));
        RefreshPresetBrowser(false);
        return;
    }
    PresetBrowserModel* browser = services.presetBrowser;
    if (browser != nullptr && presetBrowserMode == kPresetBrowserSave) {
        // Picking another name withdraws an open overwrite question, since that question was about
        // the earlier name.
        overwritePending = false;
        overwritePendingName.clear();
        if (browser->nameField) browser->nameField = entry.displayName;
        if (browser->overwriteQuestion) {
            browser->overwriteQuestion = false;
            browser->Changed();
        }
        RefreshPresetBrowser(false);
        return;
    }
    const std::string name = LastComponentText(entry.path);
    const double now = NowMs();
    // The first click has already loaded the preset, so a second one on the same name within
    // kDoubleClickMs just closes the browser instead of loading again.
    const bool doubleClick = name == lastPresetClickName && now - lastPresetClickTime < kDoubleClickMs;
    lastPresetClickName = name;
    lastPresetClickTime = now;
    if (doubleClick) {
        ClosePresetBrowser();
        return;
    }
    LoadPresetFile(entry.path);
    RefreshPresetBrowser(false);
}

// Runs up to twice for one save. If the name is taken, the first call only shows the overwrite
// question, and a second call with the same name writes the file. The browser closes only after a
// successful write.
void EditorCore::SavePresetFromBrowser() {
    PresetBrowserModel* browser = services.presetBrowser;
    if (browser == nullptr || factoryPresetsSelected) return;  // the factory presets are never written
    const std::string name = GetPresetNameFromField();
    if (name.empty()) return;
    std::optional<PresetEntry> replaced;
    for (const PresetEntry& entry : presetEntries) {
        // Compares without regard to ASCII case, so "bass" finds an existing "Bass" and asks, even
        // where the file system would keep both files.
        if (!entry.isFolder && EqualIgnoringAsciiCase(entry.displayName, name)) {
            replaced = entry;
            break;
        }
    }
    // The confirmation holds only for the name it was asked for.
    if (replaced && !(overwritePending && overwritePendingName == name)) {
        overwritePending = true;
        overwritePendingName = name;
        if (!browser->overwriteQuestion) {
            browser->overwriteQuestion = true;
            browser->Changed();
        }
        return;
    }
    const fs::path folder = SelectedPresetFolderPath();
    if (folder.empty()) {
        Alert("Save preset", kNoUserDataMessage);
        return;
    }
    if (IsInFactoryContent(folder)) return;
    if (!EnsureFolderExists(folder)) return;
    const fs::path target = folder / PresetPathForName(name);
    if (!WriteFileAtomically(target, document.SerializeDocument())) return;
    // Replacing "Bass" with "bass" can leave the old file beside the new one, so it is removed,
    // but only from the folder just written to. SameFile is essential here: where both names mean
    // one file, the removal would delete the preset that was just saved. It also runs after the
    // write, so a failed save loses nothing.
    if (replaced && replaced->path.parent_path() == target.parent_path() && !SameFile(replaced->path, target)) {
        std::error_code error;
        fs::remove(replaced->path, error);
    }
    overwritePending = false;
    overwritePendingName.clear();
    document.samplerDocument.preset_name = name;
    Views().RefreshTopBar();
    ClosePresetBrowser();
}

void EditorCore::CreatePresetFolder() {
    if (services.messages == nullptr) return;
    // The callback captures this, so the editor core has to outlive the open prompt.
    services.messages->AskPrompt(
        "New folder", "Folder name:", "Create", "", [this](const std::string& typed) { CreatePresetFolderNamed(typed); },
        true);
}

void EditorCore::CreatePresetFolderNamed(const std::string& typed) {
    const std::string name = CleanTypedName(typed, true);
    if (name.empty()) return;
    const fs::path root = PresetsRootPath();
    if (root.empty()) {
        Alert("New folder", kNoUserDataMessage);
        return;
    }
    const fs::path folder = root / EscapeFileName(name);
    std::error_code error;
    // The second test asks the disk whether a folder really stands there before it becomes the
    // selected one.
    if (!EnsureFolderExists(folder) || !fs::is_directory(folder, error)) return;
    // Stores the escaped name as it is on disk, because SelectedPresetFolderPath appends it to the
    // root unchanged.
    selectedPresetFolder = LastComponentText(folder);
    factoryPresetsSelected = false;
    factorySubPath.clear();
    RefreshPresetBrowser(false);
}

// Row 0 is not a deletable folder; row 1 stands for presetFolderNames[0], row 2 for
// presetFolderNames[1] and so on. The question shows the unescaped name, while the callback gets
// its own copy of the name on disk, which stays right if the rows shift.
void EditorCore::DeletePresetFolder(int row) {
    if (row < 1 || static_cast<std::size_t>(row - 1) >= presetFolderNames.size()) return;
    if (services.messages == nullptr || PresetsRootPath().empty()) return;
    const std::string name = presetFolderNames[static_cast<std::size_t>(row - 1)];
    services.messages->AskConfirm("Delete folder", "Delete folder \"" + MakeValidUtf8(UnescapeFileName(name)) + "\" ?",
                                  "Delete", [this, name] { ConfirmedPresetFolderDeletion(name); });
}

void EditorCore::ConfirmedPresetFolderDeletion(const std::string& name) {
    // The list may have changed while the question was open.
    const fs::path root = PresetsRootPath();
    // An empty name must stop here: root / "" still means the library root, and remove_all would
    // delete the entire library.
    if (root.empty() || name.empty() ||
        std::find(presetFolderNames.begin(), presetFolderNames.end(), name) == presetFolderNames.end())
        return;
    const fs::path folder = root / name;
    std::error_code error;
    // symlink_status looks at the entry itself, so a link to a folder is refused instead of being
    // deleted as a folder.
    if (!fs::is_directory(fs::symlink_status(folder, error))) return;
    fs::remove_all(folder, error);
    if (error) return;
    // Deleting the selected folder sends the selection back to the library root; another selected
    // folder stays selected.
    if (selectedPresetFolder == name) selectedPresetFolder.clear();
    RefreshPresetBrowser(false);
}

void EditorCore::DeletePresetFromBrowser(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= presetEntries.size()) return;
    const PresetEntry& entry = presetEntries[static_cast<std::size_t>(index)];
    if (entry.isFolder || factoryPresetsSelected || services.messages == nullptr) return;
    // Copied because the entry may no longer exist when the answer arrives. The position goes
    // along so that ConfirmedPresetDeletion can check that both still belong together.
    const fs::path path = entry.path;
    const auto position = static_cast<std::size_t>(index);
    services.messages->AskConfirm("Delete preset", "Delete \"" + entry.displayName + "\" ?", "Delete",
                                  [this, position, path] { ConfirmedPresetDeletion(position, path); });
}

// Deletes only if the row still holds the path the user was asked about. If the list was refreshed
// and another preset moved to that position, the paths differ and nothing happens.
void EditorCore::ConfirmedPresetDeletion(std::size_t index, const fs::path& path) {
    if (index >= presetEntries.size() || factoryPresetsSelected) return;
    const PresetEntry& entry = presetEntries[index];
    if (entry.isFolder || entry.path != path || IsInFactoryContent(path)) return;
    // A last check on the path itself: only something below the library root may be removed,
    // whatever the list says.
    if (!IsBelowFolder(path, PresetsRootPath())) return;
    std::error_code error;
    fs::remove(path, error);
    RefreshPresetBrowser(false);
}

// An empty path means there is no folder to work in, and SavePresetFromBrowser tests for it. In
// the factory content, a factorySubPath of "Keys" and "Pads" leads to Keys/Pads below the factory
// root; the user's library has a single folder level.
fs::path EditorCore::SelectedPresetFolderPath() const {
    if (factoryPresetsSelected) {
        fs::path folder = FactoryPresetsPath();
        if (folder.empty()) return folder;
        for (const std::string& name : factorySubPath) folder /= name;
        return folder;
    }
    // Without a user data folder there is no library: never a path relative
    // to the working folder.
    fs::path root = PresetsRootPath();
    if (root.empty() || selectedPresetFolder.empty()) return root;
    return root / selectedPresetFolder;
}

// Estimates the saved size without encoding the samples. The result is cached under a key made of
// each slot's sample id and byte count, so edits that leave the samples alone return the earlier
// text until the key is cleared.
std::string EditorCore::PresetSizeText() {
    const PresetRecord& preset = document.samplerDocument;
    std::string key;
    std::uint64_t base64Bytes = 0;
    for (const SlotRecord& slot : preset.slots) {
        const std::uint64_t n = slot.sample_data.size();
        key += slot.sample_id + ":" + std::to_string(n) + ";";
        // Base64 writes 4 characters for every started group of 3 bytes: 3 bytes give 5 / 3 * 4 =
        // 4, and 4 bytes give 6 / 3 * 4 = 8. The integer division has to come before the
        // multiplication.
        base64Bytes += (n + 2) / 3 * 4;
    }
    if (key == presetSizeKey && !presetSizeCache.empty()) return presetSizeCache;
    std::uint64_t size = base64Bytes + DumpJson(PresetToJson(preset, false), kPresetTextIndent).size();
    if (document.keptSequencerText) size += document.keptSequencerText->size();
    presetSizeKey = std::move(key);
    presetSizeCache = PresetSizeTextFor(size);
    return presetSizeCache;
}

}  // namespace zelk::vst3
