// What the editor's commands need of its window, as small interfaces the
// window implements and tests replace: the modal box and status line, the
// file chooser, the view refreshes, and the two browsers' display records.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // After a new parameter block went to the engine: the slot parameters
    // that changed are reported to the host.
    virtual void ReportChangedSlotParams() {}
    virtual void SyncSamplerPanel() {}
    virtual void RefreshTopBar() {}
    virtual void RefreshSequencerPanel() {}
    virtual void ApplySequencerVisibility() {}
    virtual void SyncWaveformDialog() {}
    // Play-cursor reset and redraw of the sample editor after an audition stopped.
    virtual void AuditionStopped() {}
    // An undo step of the whole document: a new step, or the current one replaced.
    virtual void RecordUndoStep(bool newStep) { (void)newStep; }
};

// One row of either browser.
struct BrowserRow {
    std::string name;
    std::string detail;  // the size text, or empty
    bool isFolder = false;
    bool deletable = false;

    bool operator==(const BrowserRow&) const = default;
};

// What the preset browser shows. The window draws from it; Changed() is
// its cue to redraw.
struct PresetBrowserModel {
    virtual ~PresetBrowserModel() = default;
    virtual void Changed() {}

    bool open = false;
    int mode = 0;  // 0 load, 1 save
    std::vector<BrowserRow> folderRows;
    std::vector<BrowserRow> fileRows;
    int selectedFolderRow = 0;
    std::string highlightedName;
    bool overwriteQuestion = false;  // "overwrite ?"
    // The name field over the browser in save mode; nothing while it does not exist.
    std::optional<std::string> nameField;
    bool nameFieldVisible = false;
};

// What the sample browser shows.
struct SampleBrowserModel {
    virtual ~SampleBrowserModel() = default;
    virtual void Changed() {}

    bool open = false;
    std::vector<BrowserRow> folderRows;
    std::vector<BrowserRow> fileRows;
    int selectedRoot = -1;
    std::string highlightedName;
    std::string pathText;
    bool insideSubfolder = false;
    std::string channelLabel = "LEFT";
    bool auditionOn = false;
};

// The window parts the commands reach; any of them may be missing.
struct EditorServices {
    EditorMessages* messages = nullptr;
    FileChooser* chooser = nullptr;  // missing while the window has no frame
    EditorViews* views = nullptr;
    PresetBrowserModel* presetBrowser = nullptr;
    SampleBrowserModel* loadSampleDialog = nullptr;
    std::function<double()> clock;  // SteadyClockMs when empty
};

}  // namespace zelk::vst3
