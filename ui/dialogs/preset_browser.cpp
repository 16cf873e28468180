/*
 * Keeps the preset library's display state and turns mouse input into callbacks. The setters
 * replace rows and flags, and the rectangles are recomputed from the view and showBackRow on each
 * use, so hit testing and drawing agree. onMouseDown records what HitTest finds, and onMouseUp
 * passes the released press to Report, which picks the callback.
 */
#include "ui/dialogs/preset_browser.h"

#include <algorithm>
#include <utility>

#include "ui/dialogs/callback_copy.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

PresetBrowser::PresetBrowser(const CRect& size) : BrowserOverlay(size) {}

// Fills the state before Open(). The back row and path text are not part of it; they come through
// setModeText.
void PresetBrowser::show(std::int32_t newMode, std::vector<PresetBrowserRow> newFolders,
                         std::vector<PresetBrowserRow> newFiles, std::int32_t newSelectedFolder,
                         const std::string& newName) {
    mode = newMode;
    folders = std::move(newFolders);
    files = std::move(newFiles);
    selectedFolder = newSelectedFolder;
    name = newName;
    overwriteArmed = false;
    Open();
}

// Replaces the rows of a browser already showing, leaving the mode and the overwrite question as
// they are.
void PresetBrowser::setEntries(std::vector<PresetBrowserRow> newFolders, std::vector<PresetBrowserRow> newFiles,
                               std::int32_t newSelectedFolder, const std::string& newName) {
    folders = std::move(newFolders);
    files = std::move(newFiles);
    selectedFolder = newSelectedFolder;
    name = newName;
    invalid();
}

// showBackRow also moves the file rows down by 36 units, so call this before scrollToRow, which
// measures against the current layout.
void PresetBrowser::setModeText(bool newShowBackRow, bool newBackEnabled, const std::string& newPathText) {
    if (showBackRow == newShowBackRow && backEnabled == newBackEnabled && pathText == newPathText) return;
    showBackRow = newShowBackRow;
    backEnabled = newBackEnabled;
    pathText = newPathText;
    invalid();
}

void PresetBrowser::setOverwriteArmed(bool armed) {
    if (overwriteArmed == armed) return;
    overwriteArmed = armed;
    invalid();
}

void PresetBrowser::hide() {
    if (!open) return;
    overwriteArmed = false;
    BrowserOverlay::hide();
}

void PresetBrowser::scrollToRow(std::int32_t row) { ScrollFileIntoView(row, Layout().presetRows); }

// The first match wins, so small parts are tested before the rows that contain them. The index is
// -1 for parts that are not rows.
PresetBrowserHit PresetBrowser::HitTest(const CPoint& p) const {
    const PresetBrowserLayout l = Layout();
    if (!l.box.pointInside(p)) return {};
    // The layout fills the save-mode rectangles in load mode too, so the mode has to be checked
    // here.
    const bool save = isSaveMode();
    if (l.close.pointInside(p)) return {kPartClose, -1};
    if (save && l.nameField.pointInside(p)) return {kPartNameField, -1};
    if (save && l.save.pointInside(p)) return {kPartSave, -1};
    if (save && l.defaultName.pointInside(p)) return {kPartDefaultName, -1};
    if (l.newFolder.pointInside(p)) return {kPartNewFolder, -1};
    if (backEnabled && !pathText.empty()) {
        // The clickable width is estimated at 5.8 units a byte instead of measured: a 20-byte path
        // reaches split + 176, unless list.right - 10 comes first.
        const double right = std::min(l.list.right - 10, l.split + 60 + 5.8 * static_cast<double>(pathText.size()));
        if (p.x >= l.split + 54 && p.x < right && p.y >= l.list.top && p.y < l.list.top + 40)
            return {kPartPathText, -1};
    }
    const int folderRow = RowAt(l.folderRows, folderScroll, static_cast<int>(folders.size()), p);
    if (folderRow >= 0) {
        // The delete strip lies inside the row and is tested first; a row that is not deletable
        // counts as a plain row there.
        if (folders[static_cast<std::size_t>(folderRow)].deletable && p.x >= l.split - 30 && p.x < l.split - 12)
            return {kPartDeleteFolder, folderRow};
        return {kPartFolderRow, folderRow};
    }
    if (showBackRow && backEnabled && l.backRow.pointInside(p)) return {kPartBackRow, -1};
    const int fileRow = RowAt(l.presetRows, fileScroll, static_cast<int>(files.size()), p);
    if (fileRow >= 0) {
        const PresetBrowserRow& row = files[static_cast<std::size_t>(fileRow)];
        // Subfolders listed among the files have no delete strip, so a click there still opens the
        // row's own action.
        if (row.deletable && !row.isFolder && p.x >= l.list.right - 100 && p.x < l.list.right - 72)
            return {kPartDeletePreset, fileRow};
        return {kPartPresetRow, fileRow};
    }
    return {};
}

void PresetBrowser::onMouseWheelEvent(MouseWheelEvent& event) {
    if (!open) return;
    // Nothing beneath the open browser turns, wherever the wheel is.
    event.consumed = true;
    if (event.deltaY == 0) return;
    double delta = event.deltaY;
    // Precise deltas count a third: 1.5 becomes 0.5 and, at 36 units a row, scrolls 18 units.
    if (event.flags & MouseWheelEvent::PreciseDeltas) delta /= 3.0;
    delta *= kBrowserRowHeight;
    const PresetBrowserLayout l = Layout();
    ScrollColumnAt(event.mousePosition, delta, l.presetRows, l.folderRows);
}

CMouseEventResult PresetBrowser::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!open) return kMouseEventNotHandled;
    // Other buttons are swallowed without effect, so they do not reach the editor below.
    if (!(buttons & kLButton)) return kMouseEventHandled;
    if (!Layout().box.pointInside(where)) return Dismiss();
    const PresetBrowserHit hit = HitTest(where);
    if (hit.part == kPartNameField) return kMouseEventHandled;  // the editor's text field lies there
    Press(hit);
    return kMouseEventHandled;
}

CMouseEventResult PresetBrowser::onMouseUp(CPoint& where, const CButtonState&) {
    if (!open) return kMouseEventNotHandled;
    PresetBrowserHit pressed;
    if (!ReleasePress(where, pressed)) return kMouseEventHandled;
    // Disarming comes before Report, so a release on another part drops the overwrite question,
    // and a callback that arms it again is not undone.
    if (isSaveMode() && pressed.part != kPartSave) setOverwriteArmed(false);
    Report(pressed);
    return kMouseEventHandled;
}

// The name field and empty space have no action. The path text and the back row both go up one
// level through onUp.
void PresetBrowser::Report(const PresetBrowserHit& hit) {
    switch (hit.part) {
        case kPartClose:
            Dismiss();
            break;
        case kPartSave:
            Call(onSave);
            break;
        case kPartDefaultName:
            Call(onDefaultName);
            break;
        case kPartNewFolder:
            Call(onNewFolder);
            break;
        case kPartPathText:
        case kPartBackRow:
            Call(onUp);
            break;
        case kPartFolderRow:
            Call(onFolderClicked, hit.row);
            break;
        case kPartDeleteFolder:
            Call(onDeleteFolder, hit.row);
            break;
        case kPartPresetRow:
            Call(onPresetClicked, hit.row);
            break;
        case kPartDeletePreset:
            Call(onDeletePreset, hit.row);
            break;
        default:
            break;
    }
}

}  // namespace zelk::vst3::winui
