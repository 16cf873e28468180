/*
 * Opens the editor's dropdown menus and carries out the row the user picks. Opening a menu records
 * its purpose in the editor state; OnDropdownSelected later receives just a row number and uses
 * that purpose to find the handler. Menus with fixed rows look the row up in the table they were
 * built from, while the main menu and its submenu use action lists filled alongside their rows.
 * Sequencer choices change the document in place and then call CommitSequencerEditAndRefresh.
 */
#include "ui/editor/menu_commands.h"

#include <cmath>
#include <utility>
#include <vector>

#include "library/slot_clipboard.h"
#include "ui/dialogs/color_hex.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/document_reset.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/menu_choices.h"
#include "ui/editor/midi_learn_commands.h"
#include "ui/editor/preset_file_commands.h"
#include "ui/editor/sequencer_commands.h"
#include "ui/editor/sequencer_display.h"
#include "ui/editor/sequencer_selection.h"
#include "ui/editor/slot_clipboard_commands.h"
#include "ui/editor/slot_commands.h"

namespace zelk::vst3 {
namespace {

using P = DropdownPurpose;

constexpr std::int32_t kMenuAccent = 0xBCB6A3;
constexpr std::int32_t kSceneMenuAccent = 0xCBCACB;
constexpr MenuAnchor kMenuChipRect = MenuAnchor::FromBox(982, 11, 32, 28);
constexpr MenuAnchor kLogoRect = MenuAnchor::FromBox(17, 5, 95, 40);
constexpr double kMainMenuWidth = 200.0;
// The menu's width of 200 less the chip's 32, which puts both right edges in line when the offset
// counts from the chip's left edge.
constexpr double kMainMenuOffsetX = -168.0;
constexpr double kSubmenuWidth = 220.0;
constexpr double kZoomMenuWidth = 90.0;
constexpr double kColorMenuWidth = 130.0;
constexpr double kTargetMenuWidth = 170.0;
constexpr double kTargetMenuOffsetX = 40.0;
constexpr double kTargetMenuOffsetY = -25.0;
constexpr int kColorRows = static_cast<int>(kSequencerColorChoices.size());

DropdownItem Row(std::string label, bool marked = false) {
    DropdownItem item;
    item.label = std::move(label);
    item.marked = marked;
    return item;
}

DropdownItem Separator() {
    DropdownItem item;
    item.separator = true;
    return item;
}

// Marks the row whose value equals current; a value outside the table leaves every row unmarked.
template <std::size_t N>
std::vector<DropdownItem> ChoiceRows(const std::array<MenuChoice, N>& choices, std::int32_t current) {
    std::vector<DropdownItem> rows;
    for (const MenuChoice& choice : choices) rows.push_back(Row(choice.label, choice.value == current));
    return rows;
}

// Sets the purpose and accent, then shows the rows on the list.
void Open(EditorCore& core, P purpose, std::int32_t accent, const MenuAnchor& anchor, std::vector<DropdownItem> rows,
          const DropdownOptions& options) {
    // The list is used without a null check, so each Show function must test for it before calling
    // Open.
    PopupListModel* list = core.Services().popupList;
    core.State().dropdownPurpose = purpose;
    list->SetAccentColor(accent);
    list->ShowAt(anchor, std::move(rows), options);
}

// Output 0 is the one value that does not count as an individual output.
bool HasIndividualOutput(const EditorCore& core) {
    for (const SlotRecord& slot : core.Document().samplerDocument.slots)
        if (slot.output != 0) return true;
    return false;
}

// A stored value that the menu does not offer is read as 16, so one row is always marked. The
// document itself is left as it is.
std::int32_t SceneLaunchResolution(const EditorCore& core) {
    const std::int32_t r = core.Document().sequencerDocument.scene_launch_resolution;
    return (r == 1 || r == 4 || r == 8 || r == 16) ? r : 16;
}

// Returns a reference into the track, so assigning to the result edits the document. Every lane
// type other than kLaneCcA means target B.
ControlTarget& LaneTarget(SequencerTrack& track, int laneType) {
    return laneType == kLaneCcA ? track.control_a_target : track.control_b_target;
}

// The array is passed just to deduce N. The handlers call this before they index a table with the
// row.
template <std::size_t N>
bool InRange(const std::array<MenuChoice, N>&, int row) {
    return row >= 0 && static_cast<std::size_t>(row) < N;
}

void ChooseLaunchResolution(EditorCore& core, int row) {
    if (!core.Document().sequencerAttached || !InRange(kLaunchResolutionChoices, row)) return;
    std::int32_t& stored = core.Document().sequencerDocument.scene_launch_resolution;
    const std::int32_t chosen = kLaunchResolutionChoices[static_cast<std::size_t>(row)].value;
    // Compares with the raw stored value, not the one SceneLaunchResolution shows: with 0 stored,
    // 1/16 is marked, yet choosing it still writes 16 and commits.
    if (chosen == stored) return;
    stored = chosen;
    CommitSequencerEditAndRefresh(core);
}

void ChooseStepLength(EditorCore& core, int row) {
    SequencerPattern* pattern = CurrentPattern(core);
    if (pattern == nullptr || !InRange(kStepLengthChoices, row)) return;
    // The table's code goes through NormalizeResolution first, so the comparison and the write
    // both use the normalized form.
    const std::int32_t chosen = NormalizeResolution(kStepLengthChoices[static_cast<std::size_t>(row)].value);
    if (chosen == pattern->resolution) return;
    pattern->resolution = chosen;
    CommitSequencerEditAndRefresh(core);
}

void ChooseDirection(EditorCore& core, int row) {
    SequencerPattern* pattern = CurrentPattern(core);
    if (pattern == nullptr || !InRange(kDirectionChoices, row)) return;
    const auto chosen = static_cast<LaneDirection>(kDirectionChoices[static_cast<std::size_t>(row)].value);
    // Picking the direction already set makes no commit.
    if (chosen == pattern->direction) return;
    pattern->direction = chosen;
    CommitSequencerEditAndRefresh(core);
}

void ChooseControlTarget(EditorCore& core, int row) {
    SequencerTrack* track = SelectedTrack(core);
    if (!core.Document().sequencerAttached || track == nullptr || !InRange(kControlTargetChoices, row)) return;
    // The row does not say which lane the menu was opened for; ShowControlTargetMenu left that in
    // dropdownContext.
    LaneTarget(*track, core.State().dropdownContext) =
        static_cast<ControlTarget>(kControlTargetChoices[static_cast<std::size_t>(row)].value);
    CommitSequencerEditAndRefresh(core);
}

void ChooseZoom(EditorCore& core, int row) {
    if (!InRange(kZoomChoices, row)) return;
    // The table holds percent and the view takes a factor, so 125 becomes 1.25.
    core.Views().ChooseZoom(kZoomChoices[static_cast<std::size_t>(row)].value / 100.0);
}

// Separator rows carry kMenuNoAction and fall through to the default, which does nothing.
void RunMainMenuAction(EditorCore& core, int action) {
    switch (action) {
        case kMenuInitialize:
            InitializeDocument(core);
            break;
        case kMenuInitializeSequencer:
            InitializeSequencerDocument(core);
            break;
        case kMenuCopySlot:
            CopySlotToClipboard(core);
            break;
        case kMenuPasteSlot:
            PasteSlotFromClipboard(core);
            break;
        case kMenuBypassOutputs:
            ToggleBypassIndividualOuts(core);
            break;
        case kMenuMidiLearn:
            ToggleMidiLearn(core);
            break;
        // OnDropdownSelected has already cleared the purpose. Without setting it again, the next
        // pick in the still open main menu would be ignored.
        case kMenuExportImport:
            // The main menu stays open with the submenu beside its row.
            core.State().dropdownPurpose = P::kMainMenu;
            ShowExportImportMenu(core);
            break;
        case kMenuSettings:
            OpenSettingsDialog(core);
            break;
        case kMenuAbout:
            core.Views().OpenAboutBox(kAboutVersionText);
            break;
        default:
            break;
    }
}

// Builds the rows and, in step with them, menuRowActions. Some rows appear only in certain states,
// so a row number alone does not tell the action; every row, separators included, must go through
// add or the later ones would run the wrong action.
std::vector<DropdownItem> MainMenuRows(EditorCore& core) {
    const EditorState& state = core.State();
    std::vector<int>& actions = core.State().menuRowActions;
    actions.clear();
    std::vector<DropdownItem> rows;
    const auto add = [&](DropdownItem item, int action) {
        rows.push_back(std::move(item));
        actions.push_back(action);
    };
    // Slots are indexed from 0 but shown from 1.
    const std::string slot = std::to_string(core.SelectedSlotIndex() + 1);
    add(Row("Initialize"), kMenuInitialize);
    if (core.Document().useSequencer) add(Row("Initialize sequencer"), kMenuInitializeSequencer);
    add(Separator(), kMenuNoAction);
    add(Row("Copy slot " + slot), kMenuCopySlot);
    DropdownItem paste = Row("Paste into slot " + slot);
    paste.enabled = SlotClipboardExists();
    add(paste, kMenuPasteSlot);
    add(Separator(), kMenuNoAction);
    add(Row(state.midiLearnMode ? "Exit MIDI Learn" : "MIDI Learn", state.midiLearnMode), kMenuMidiLearn);
    // The row is also kept while the bypass is on, so it can be switched off after the last
    // individual output is gone.
    if (HasIndividualOutput(core) || state.bypassIndividualOuts) {
        add(Separator(), kMenuNoAction);
        add(Row("Bypass individual outputs", state.bypassIndividualOuts), kMenuBypassOutputs);
    }
    add(Separator(), kMenuNoAction);
    DropdownItem exportImport = Row("Export/Import  >");
    exportImport.keepOpen = true;
    // Read before the row is added, when the size equals the index it is about to get: 7 without
    // the optional rows, 10 with both the sequencer and bypass entries. ShowExportImportMenu
    // places the submenu by it.
    core.State().exportImportRow = static_cast<int>(rows.size());
    add(exportImport, kMenuExportImport);
    add(Separator(), kMenuNoAction);
    add(Row("Settings"), kMenuSettings);
    add(Row("About"), kMenuAbout);
    return rows;
}

}  // namespace

// The first track's colour stands for the whole sequencer; without an attached sequencer or any
// track the shared colour is used.
std::int32_t CurrentSequencerColor(const EditorCore& core) {
    const DocumentHolder& document = core.Document();
    if (document.sequencerAttached && !document.sequencerDocument.tracks.empty())
        return ClampColor(document.sequencerDocument.tracks.front().accent_color);
    return core.SharedSequencerColor();
}

// Returns an index into kZoomChoices, not a zoom. The strict comparison lets the smaller step win
// a tie: 1.125 lies equally far from 1.0 and 1.25 and gives index 0. Zooms outside the table end
// at its first or last step.
int NearestZoomStep(double zoom) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(kZoomChoices.size()); ++i) {
        const double distance = std::abs(kZoomChoices[static_cast<std::size_t>(i)].value / 100.0 - zoom);
        if (distance < std::abs(kZoomChoices[static_cast<std::size_t>(best)].value / 100.0 - zoom)) best = i;
    }
    return best;
}

void ShowMainMenu(EditorCore& core) {
    if (core.Services().popupList == nullptr) return;
    CancelCopySlotMode(core);
    // Also refills menuRowActions, so the actions match the rows about to be shown.
    std::vector<DropdownItem> rows = MainMenuRows(core);
    Open(core, P::kMainMenu, kMenuAccent, kMenuChipRect, std::move(rows),
         {.columns = 1, .width = kMainMenuWidth, .offsetX = kMainMenuOffsetX});
}

// Needs the main menu built first, because exportImportRow is set there. It leaves dropdownPurpose
// alone, and its picks are handled by RunSubmenuAction.
void ShowExportImportMenu(EditorCore& core) {
    PopupListModel* list = core.Services().popupList;
    if (list == nullptr) return;
    std::vector<int>& actions = core.State().submenuRowActions;
    // One entry for each row passed below, with the separator at index 2; change both lists
    // together.
    actions = {kSubmenuExportCurrent, kSubmenuExportAll, kSubmenuNoAction, kSubmenuImportOne, kSubmenuImportAll};
    list->ShowSubmenu(core.State().exportImportRow,
                      {Row("Export current preset"), Row("Export all presets"), Separator(), Row("Import one preset"),
                       Row("Import all presets")},
                      kSubmenuWidth);
}

void ShowZoomMenu(EditorCore& core) {
    if (core.Services().popupList == nullptr) return;
    CancelCopySlotMode(core);
    // The window's zoom may lie between two steps, so the nearest one is marked instead of looking
    // for an exact match.
    const int marked = NearestZoomStep(core.Views().CurrentZoom());
    Open(core, P::kZoom, kMenuAccent, kLogoRect, ChoiceRows(kZoomChoices, kZoomChoices[marked].value),
         {.columns = 1, .width = kZoomMenuWidth});
}

void ShowColorMenu(EditorCore& core, const MenuAnchor& anchor) {
    if (core.Services().popupList == nullptr) return;
    const std::int32_t current = CurrentSequencerColor(core);
    std::vector<DropdownItem> rows;
    for (const std::int32_t colour : kSequencerColorChoices) {
        DropdownItem item = Row(FormatColorHex(colour), colour == current);
        item.hasSwatch = true;
        // Moves 0xRRGGBB up one byte and adds full opacity: 0x5394A7 becomes 0x5394A7FF. The cast
        // comes first because a colour such as 0xA45B5E would not fit a signed 32-bit value after
        // the shift.
        item.swatchColor = (static_cast<std::uint32_t>(colour) << 8) | 0xFFu;
        rows.push_back(std::move(item));
    }
    Open(core, P::kSequencerColor, kMenuAccent, anchor, std::move(rows), {.columns = 1, .width = kColorMenuWidth});
}

void ShowSceneLaunchResolutionMenu(EditorCore& core) {
    const std::optional<MenuAnchor> button = core.Views().AnchorRect(ControlTag::kLaunchResolution);
    // Nothing opens without the button's rectangle, as the menu has no other anchor.
    if (core.Services().popupList == nullptr || !button || !core.Document().sequencerAttached) return;
    Open(core, P::kSceneLaunchResolution, kSceneMenuAccent, *button,
         ChoiceRows(kLaunchResolutionChoices, SceneLaunchResolution(core)), {});
}

void ShowStepLengthMenu(EditorCore& core) {
    const std::optional<MenuAnchor> button = core.Views().AnchorRect(ControlTag::kStepLength);
    const SequencerPattern* pattern = CurrentPattern(core);
    // The pattern supplies the marked row, so without one there is no menu.
    if (core.Services().popupList == nullptr || !button || pattern == nullptr) return;
    Open(core, P::kStepLength, CurrentTrackColor(core), *button, ChoiceRows(kStepLengthChoices, pattern->resolution),
         {.columns = kStepLengthColumns, .above = true, .centered = true});
}

void ShowDirectionMenu(EditorCore& core) {
    const std::optional<MenuAnchor> button = core.Views().AnchorRect(ControlTag::kDirection);
    const SequencerPattern* pattern = CurrentPattern(core);
    if (core.Services().popupList == nullptr || !button || pattern == nullptr) return;
    Open(core, P::kDirection, CurrentTrackColor(core), *button,
         ChoiceRows(kDirectionChoices, static_cast<std::int32_t>(pattern->direction)),
         {.columns = 1, .above = true, .centered = true});
}

void ShowControlTargetMenu(EditorCore& core, int laneType) {
    // Folds any other lane type into lane B, so the anchor, the marked row and the stored context
    // agree on one lane.
    const int lane = laneType == kLaneCcA ? kLaneCcA : kLaneCcB;
    const std::optional<MenuAnchor> view = core.Views().LaneRect(lane);
    if (core.Services().popupList == nullptr || !view || !core.Document().sequencerAttached) return;
    const ControlTarget current = ControlTargetOfLane(core, lane);
    // Kept for ChooseControlTarget, and set only after the checks above, so a menu that cannot
    // open leaves the earlier context in place.
    core.State().dropdownContext = lane;
    Open(core, P::kControlTarget, CurrentTrackColor(core), *view,
         ChoiceRows(kControlTargetChoices, static_cast<std::int32_t>(current)),
         {.columns = 1, .width = kTargetMenuWidth, .offsetX = kTargetMenuOffsetX, .offsetY = kTargetMenuOffsetY});
}

void ClosePopupList(EditorCore& core) {
    PopupListModel* list = core.Services().popupList;
    // A list that is already closed leaves the purpose untouched.
    if (list == nullptr || !list->IsOpen()) return;
    list->Hide();
    core.State().dropdownPurpose = P::kNone;
}

void OnDropdownSelected(EditorCore& core, int row) {
    const P purpose = core.State().dropdownPurpose;
    // Cleared before the handler runs, not after: the export/import action sets the purpose again
    // to keep the main menu working, and a later reset would undo that. A second selection without
    // a newly set purpose does nothing.
    core.State().dropdownPurpose = P::kNone;
    switch (purpose) {
        case P::kSceneLaunchResolution:
            ChooseLaunchResolution(core, row);
            break;
        case P::kStepLength:
            ChooseStepLength(core, row);
            break;
        case P::kDirection:
            ChooseDirection(core, row);
            break;
        case P::kControlTarget:
            ChooseControlTarget(core, row);
            break;
        case P::kMainMenu: {
            const std::vector<int>& actions = core.State().menuRowActions;
            if (row >= 0 && static_cast<std::size_t>(row) < actions.size())
                RunMainMenuAction(core, actions[static_cast<std::size_t>(row)]);
            break;
        }
        case P::kZoom:
            ChooseZoom(core, row);
            break;
        // The remainder keeps the sign of a negative row, hence the added row count and second
        // remainder: -1 gives 5 and 7 gives 1.
        case P::kSequencerColor:
            // Any row, folded into the six.
            ApplySequencerColor(
                core, kSequencerColorChoices[static_cast<std::size_t>(((row % kColorRows) + kColorRows) % kColorRows)]);
            break;
        case P::kNone:
            break;
    }
}

// Uses its own action list, since the main menu stays open beside the submenu and still needs
// menuRowActions. Rows outside the list and the separator do nothing.
void RunSubmenuAction(EditorCore& core, int row) {
    const std::vector<int>& actions = core.State().submenuRowActions;
    if (row < 0 || static_cast<std::size_t>(row) >= actions.size()) return;
    switch (actions[static_cast<std::size_t>(row)]) {
        case kSubmenuExportCurrent:
            RunExportCurrentPresetDialog(core);
            break;
        case kSubmenuExportAll:
            RunExportAllPresetsDialog(core);
            break;
        case kSubmenuImportOne:
            RunImportOnePresetDialog(core);
            break;
        case kSubmenuImportAll:
            RunImportAllPresetsDialog(core);
            break;
        default:
            break;
    }
}

void OpenSettingsDialog(EditorCore& core) {
    core.Views().OpenSettingsDialog(CurrentSequencerColor(core), core.Document().useSequencer);
}

// Returns whether the tag belongs to a menu button, not whether a menu opened: a release also
// answers true, though only a press opens anything.
bool ApplyMenuControl(EditorCore& core, std::int32_t tag, double value) {
    switch (tag) {
        case ControlTag::kMainMenu:
            if (IsPressed(value)) ShowMainMenu(core);
            return true;
        case ControlTag::kLaunchResolution:
            if (IsPressed(value)) ShowSceneLaunchResolutionMenu(core);
            return true;
        case ControlTag::kStepLength:
            if (IsPressed(value)) ShowStepLengthMenu(core);
            return true;
        case ControlTag::kDirection:
            if (IsPressed(value)) ShowDirectionMenu(core);
            return true;
        default:
            return false;
    }
}

}  // namespace zelk::vst3
