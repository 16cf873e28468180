/*
 * Handles input for the sample browser: a folder column, a file column, a few buttons and an
 * audition level bar. The owner pushes its contents in through the setters, and user actions go
 * out through callbacks. A press is either a level drag, tracked here, or a part found by HitTest,
 * handed to the base's Press and turned into a callback by Report on release. The level is not
 * changed by the input code itself: AskLevel only reports the wanted value, and setLevel stores
 * what the owner sends back.
 */
#include "ui/dialogs/load_sample_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "ui/dialogs/callback_copy.h"
#include "ui/dialogs/preset_browser_layout.h"
#include "ui/widgets/steady_clock.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

// Two clicks on the level bar closer together than this reset the level.
constexpr double kLevelClickMs = 350.0;
constexpr std::int32_t kMaxLevel = 100;

}  // namespace

std::string FormatDecibels(std::int32_t volume) {
    const std::int32_t v = std::clamp(volume, 0, kMaxLevel);
    if (v <= 0) return "-inf dB";
    if (v >= kMaxLevel) return "0.0 dB";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", 20.0 * std::log10(v / 100.0));
    return text;
}

LoadSampleDialog::LoadSampleDialog(const CRect& size) : BrowserOverlay(size) {}

void LoadSampleDialog::show(std::int32_t forSlot) {
    slot = forSlot;
    Open();
}

// The row numbers that HitTest finds and the callbacks report are indexes into these two vectors,
// so the owner must keep its own lists in the same order.
void LoadSampleDialog::setEntries(std::vector<BrowserEntry> newFolders, std::vector<BrowserEntry> newFiles,
                                  std::int32_t newSelectedFolder, const std::string& newCurrentFileName,
                                  const std::string& newPathText, bool newCanGoUp) {
    folders = std::move(newFolders);
    files = std::move(newFiles);
    selectedFolder = newSelectedFolder;
    currentFileName = newCurrentFileName;
    pathText = newPathText;
    canGoUp = newCanGoUp;
    invalid();
}

void LoadSampleDialog::setSlot(std::int32_t value) {
    if (slot == value) return;
    slot = value;
    invalid();
}

// Stores and redraws without calling onLevelChanged, so an owner can answer that callback with
// setLevel without starting a loop.
void LoadSampleDialog::setLevel(std::int32_t value) {
    if (level == value) return;
    level = value;
    invalid();
}

void LoadSampleDialog::setAuditionOn(bool value) {
    if (auditionOn == value) return;
    auditionOn = value;
    invalid();
}

void LoadSampleDialog::setChannelLabel(const std::string& value) {
    if (channelLabel == value) return;
    channelLabel = value;
    invalid();
}

void LoadSampleDialog::scrollToRow(std::int32_t row) { ScrollFileIntoView(row, Layout().fileRows); }

// The order of the tests matters: small targets inside a row are tried before the row itself.
// Parts that are not rows carry -1 as their row.
LoadSampleHit LoadSampleDialog::HitTest(const CPoint& p) const {
    const LoadSampleDialogLayout l = Layout();
    if (!l.box.pointInside(p)) return {};
    if (l.close.pointInside(p)) return {kSamplePartClose, -1};
    if (l.add.pointInside(p)) return {kSamplePartAdd, -1};
    if (l.channel.pointInside(p)) return {kSamplePartChannel, -1};
    if (l.audition.pointInside(p)) return {kSamplePartAudition, -1};
    if (canGoUp && !pathText.empty()) {
        const CRect& h = l.rightHeader;
        // The width of the path text is estimated at 5.8 units per character and cut off 111
        // before the header's right edge. A path of 20 characters ends at 62 + 116 = 178 from the
        // header's left, if the header is wide enough.
        const double right = std::min(h.left + 62 + 5.8 * static_cast<double>(pathText.size()), h.right - 111);
        if (p.x >= h.left + 56 && p.x < right && p.y >= h.top && p.y < h.bottom) return {kSamplePartPathText, -1};
    }
    if (canGoUp && l.upRow.pointInside(p)) return {kSamplePartUpRow, -1};
    const int root = RowAt(l.folderRows, folderScroll, static_cast<int>(folders.size()), p);
    if (root >= 0) {
        // An 18 unit wide strip left of the split removes the folder, but only on deletable rows;
        // on others the same strip counts as the row.
        if (folders[static_cast<std::size_t>(root)].deletable && p.x >= l.split - 30 && p.x < l.split - 12)
            return {kSamplePartRemoveRoot, root};
        return {kSamplePartRoot, root};
    }
    const int file = RowAt(l.fileRows, fileScroll, static_cast<int>(files.size()), p);
    if (file >= 0) {
        const BrowserEntry& row = files[static_cast<std::size_t>(file)];
        // Folders in the file column never offer deletion, even when marked deletable.
        if (row.deletable && !row.isFolder && p.x >= l.list.right - 100 && p.x < l.list.right - 72)
            return {kSamplePartDeleteFile, file};
        return {kSamplePartFile, file};
    }
    return {};
}

// Clamping comes before the comparison, so pushing on past 0 or 100 does not report the same end
// value again and again.
void LoadSampleDialog::AskLevel(std::int32_t wanted) {
    const std::int32_t value = std::clamp(wanted, 0, kMaxLevel);
    if (value != level) Call(onLevelChanged, static_cast<int>(value));
}

void LoadSampleDialog::onMouseWheelEvent(MouseWheelEvent& event) {
    if (!open) return;
    // Nothing beneath the open browser turns, wherever the wheel is.
    event.consumed = true;
    if (event.deltaY == 0) return;
    const bool precise = (event.flags & MouseWheelEvent::PreciseDeltas) != 0;
    const LoadSampleDialogLayout l = Layout();
    const CPoint& p = event.mousePosition;
    if (auditionOn && LevelBarHitArea(l).pointInside(p)) {
        const bool shift = event.modifiers.has(ModifierKey::Shift);
        // One unit of wheel travel is about 2.08 levels, or about 0.69 with Shift; precise deltas
        // count a third of that.
        double steps = event.deltaY * (shift ? 100.0 / 144.0 : 100.0 / 48.0);
        if (precise) steps /= 3.0;
        // The fraction is carried to the next event, so slow turning is not lost. With Shift, the
        // first unit gives 0.69 and no change; the second makes 1.39, which moves one level and
        // carries 0.39. Truncation keeps the sign, so turning down works the same way.
        steps += levelWheelCarry;
        const double whole = std::trunc(steps);
        levelWheelCarry = steps - whole;
        if (whole != 0) AskLevel(level + static_cast<std::int32_t>(whole));
        return;
    }
    double delta = event.deltaY * kBrowserRowHeight;
    if (precise) delta /= 3.0;
    ScrollColumnAt(p, delta, l.fileRows, l.folderRows);
}

CMouseEventResult LoadSampleDialog::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!open) return kMouseEventNotHandled;
    if (!(buttons & kLButton)) return kMouseEventHandled;
    const LoadSampleDialogLayout l = Layout();
    if (!l.box.pointInside(where)) return Dismiss();
    // The bar is live only while audition is on, and it is tested before HitTest so that a drag on
    // it never becomes a press on a part.
    if (auditionOn && LevelBarHitArea(l).pointInside(where)) {
        levelDragging = true;
        levelDragMoved = false;
        dragStart = where;
        dragStartLevel = level;
        return kMouseEventHandled;
    }
    Press(HitTest(where));
    return kMouseEventHandled;
}

CMouseEventResult LoadSampleDialog::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!open || !(buttons & kLButton)) return kMouseEventNotHandled;
    if (levelDragging) {
        // Right and up raise the level. The distance is taken from where the press began and added
        // to the level at that time, so rounding does not pile up: 30 right and 12 up give 20 + 5
        // = 25, and a start at 40 asks for 65.
        const double d = std::round((where.x - dragStart.x) * 2.0 / 3.0 - (where.y - dragStart.y) * 5.0 / 12.0);
        // Movement that rounds to 0 does not set levelDragMoved, so a slight tremble still counts
        // as a click.
        if (d != 0) {
            levelDragMoved = true;
            AskLevel(dragStartLevel + static_cast<std::int32_t>(d));
        }
        return kMouseEventHandled;
    }
    return BrowserOverlay::onMouseMoved(where, buttons);
}

CMouseEventResult LoadSampleDialog::onMouseUp(CPoint& where, const CButtonState&) {
    if (!open) return kMouseEventNotHandled;
    // A press on the bar released without a drag is a click. The first only notes its time; a
    // second within 350 ms asks for the default level. The time is then zeroed so that a quick
    // third click is not paired with the second.
    if (levelDragging && !levelDragMoved) {
        levelDragging = false;
        const double now = SteadyClockMs();
        if (now - lastLevelClickMs >= kLevelClickMs) {
            lastLevelClickMs = now;
        } else {
            lastLevelClickMs = 0;
            if (level != kDefaultAuditionLevel) Call(onLevelChanged, static_cast<int>(kDefaultAuditionLevel));
        }
        return kMouseEventHandled;
    }
    // A finished level drag also passes through here, although no Press was made for it.
    levelDragging = false;
    levelDragMoved = false;
    LoadSampleHit pressed;
    if (ReleasePress(where, pressed)) Report(pressed);
    return kMouseEventHandled;
}

CMouseEventResult LoadSampleDialog::onMouseCancel() {
    // levelDragMoved may stay set, because the next press on the bar clears it.
    levelDragging = false;
    return BrowserOverlay::onMouseCancel();
}

// Runs only for a press that ReleasePress accepted. Clicking the path text does the same as the up
// row, and a hit on no part does nothing.
void LoadSampleDialog::Report(const LoadSampleHit& hit) {
    switch (hit.part) {
        case kSamplePartClose:
            Dismiss();
            break;
        case kSamplePartAdd:
            Call(onAddFolder);
            break;
        case kSamplePartChannel:
            Call(onToggleChannel);
            break;
        case kSamplePartAudition:
            Call(onToggleAudition);
            break;
        case kSamplePartPathText:
        case kSamplePartUpRow:
            Call(onUp);
            break;
        case kSamplePartRoot:
            Call(onFolderClicked, hit.row);
            break;
        case kSamplePartRemoveRoot:
            Call(onRemoveFolder, hit.row);
            break;
        case kSamplePartFile:
            Call(onFileClicked, hit.row);
            break;
        case kSamplePartDeleteFile:
            Call(onDeleteFile, hit.row);
            break;
        default:
            break;
    }
}

}  // namespace zelk::vst3::winui
