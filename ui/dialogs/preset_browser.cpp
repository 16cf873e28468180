#include "ui/dialogs/preset_browser.h"

#include <algorithm>
#include <utility>

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

// A callback may replace itself or reopen the browser: call a copy.
template <typename F, typename... Args>
void Call(const F& callback, Args... args) {
    const F copy = callback;
    if (copy) copy(args...);
}

}  // namespace

PresetBrowser::PresetBrowser(const CRect& size) : CView(size) { setVisible(false); }

void PresetBrowser::show(std::int32_t newMode, std::vector<PresetBrowserRow> newFolders,
                         std::vector<PresetBrowserRow> newFiles, std::int32_t newSelectedFolder,
                         const std::string& newName) {
    mode = newMode;
    folders = std::move(newFolders);
    files = std::move(newFiles);
    selectedFolder = newSelectedFolder;
    name = newName;
    overwriteArmed = false;
    folderScroll = 0;
    fileScroll = 0;
    open = true;
    setVisible(true);
    setMouseEnabled(true);
    invalid();
}

void PresetBrowser::setEntries(std::vector<PresetBrowserRow> newFolders, std::vector<PresetBrowserRow> newFiles,
                               std::int32_t newSelectedFolder, const std::string& newName) {
    folders = std::move(newFolders);
    files = std::move(newFiles);
    selectedFolder = newSelectedFolder;
    name = newName;
    invalid();
}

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

void PresetBrowser::ResetPressed() {
    pressedPart = kPartNone;
    pressedRow = -1;
    pressedInside = true;
}

void PresetBrowser::hide() {
    if (!open) return;
    open = false;
    overwriteArmed = false;
    ResetPressed();
    setVisible(false);
    invalid();
}

void PresetBrowser::scrollToRow(std::int32_t row) {
    if (!open || row < 0 || static_cast<std::size_t>(row) >= files.size()) return;
    const double height = Layout().presetRows.getHeight();
    const double y = kBrowserRowHeight * row;
    if (y >= fileScroll && y + kBrowserRowHeight <= fileScroll + height) return;
    const double wanted = y >= fileScroll ? y + kBrowserRowHeight - height : y;
    fileScroll = ClampScroll(wanted, static_cast<int>(files.size()), height);
    invalid();
}

PresetBrowserHit PresetBrowser::HitTest(const CPoint& p) const {
    const PresetBrowserLayout l = Layout();
    if (!Contains(l.box, p)) return {};
    const bool save = isSaveMode();
    if (Contains(l.close, p)) return {kPartClose, -1};
    if (save && Contains(l.nameField, p)) return {kPartNameField, -1};
    if (save && Contains(l.save, p)) return {kPartSave, -1};
    if (save && Contains(l.defaultName, p)) return {kPartDefaultName, -1};
    if (Contains(l.newFolder, p)) return {kPartNewFolder, -1};
    if (backEnabled && !pathText.empty()) {
        const double right = std::min(l.list.right - 10, l.split + 60 + 5.8 * static_cast<double>(pathText.size()));
        if (p.x >= l.split + 54 && p.x < right && p.y >= l.list.top && p.y < l.list.top + 40)
            return {kPartPathText, -1};
    }
    const int folderRow = RowAt(l.folderRows, folderScroll, static_cast<int>(folders.size()), p);
    if (folderRow >= 0) {
        if (folders[static_cast<std::size_t>(folderRow)].deletable && p.x >= l.split - 30 && p.x < l.split - 12)
            return {kPartDeleteFolder, folderRow};
        return {kPartFolderRow, folderRow};
    }
    if (showBackRow && backEnabled && Contains(l.backRow, p)) return {kPartBackRow, -1};
    const int fileRow = RowAt(l.presetRows, fileScroll, static_cast<int>(files.size()), p);
    if (fileRow >= 0) {
        const PresetBrowserRow& row = files[static_cast<std::size_t>(fileRow)];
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
    if (event.flags & MouseWheelEvent::PreciseDeltas) delta /= 3.0;
    delta *= kBrowserRowHeight;
    const PresetBrowserLayout l = Layout();
    if (Contains(l.presetRows, event.mousePosition)) {
        fileScroll = ClampScroll(fileScroll - delta, static_cast<int>(files.size()), l.presetRows.getHeight());
    } else if (Contains(l.folderRows, event.mousePosition)) {
        folderScroll = ClampScroll(folderScroll - delta, static_cast<int>(folders.size()), l.folderRows.getHeight());
    } else {
        return;
    }
    invalid();
}

CMouseEventResult PresetBrowser::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!open) return kMouseEventNotHandled;
    if (!(buttons & kLButton)) return kMouseEventHandled;
    if (!Contains(Layout().box, where)) {
        hide();
        Call(onClosed);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    const PresetBrowserHit hit = HitTest(where);
    if (hit.part == kPartNameField) return kMouseEventHandled;  // the editor's text field lies there
    pressedPart = hit.part;
    pressedRow = hit.row;
    pressedInside = true;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult PresetBrowser::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!open || pressedPart == kPartNone || !(buttons & kLButton)) return kMouseEventNotHandled;
    const bool inside = HitTest(where) == PresetBrowserHit{pressedPart, pressedRow};
    if (inside != pressedInside) {
        pressedInside = inside;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult PresetBrowser::onMouseUp(CPoint& where, const CButtonState&) {
    if (!open) return kMouseEventNotHandled;
    const PresetBrowserHit pressed{pressedPart, pressedRow};
    ResetPressed();
    if (pressed.part == kPartNone) return kMouseEventHandled;
    invalid();
    if (HitTest(where) != pressed) return kMouseEventHandled;
    if (isSaveMode() && pressed.part != kPartSave) setOverwriteArmed(false);
    Report(pressed);
    return kMouseEventHandled;
}

CMouseEventResult PresetBrowser::onMouseCancel() {
    ResetPressed();
    invalid();
    return kMouseEventHandled;
}

void PresetBrowser::Report(const PresetBrowserHit& hit) {
    switch (hit.part) {
        case kPartClose:
            hide();
            Call(onClosed);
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
