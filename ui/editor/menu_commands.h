// The editor's menus, all on the one popup list: each opener fills the
// rows, sets the accent colour and records what the list is now for; the
// list's choice comes back to OnDropdownSelected (or RunSubmenuAction for
// the Export/Import submenu), which reads and clears that purpose first.
// Openers do nothing without the list, or without the view, document or
// pattern their menu needs.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dialogs/popup_list_model.h"

namespace zelk::vst3 {

class EditorCore;

inline constexpr const char* kAboutVersionText = "version 1.24 (18)";

// Main-menu and submenu action codes (0 does nothing).
enum MainMenuAction : int {
    kMenuNoAction = 0,
    kMenuInitialize = 1,
    kMenuInitializeSequencer = 2,
    kMenuCopySlot = 3,
    kMenuPasteSlot = 4,
    kMenuBypassOutputs = 5,
    kMenuMidiLearn = 6,
    kMenuExportImport = 7,
    kMenuSettings = 8,
    kMenuAbout = 9,
};
enum SubmenuAction : int {
    kSubmenuNoAction = 0,
    kSubmenuExportCurrent = 1,
    kSubmenuExportAll = 2,
    kSubmenuImportOne = 3,
    kSubmenuImportAll = 4,
};

void ShowMainMenu(EditorCore& core);
void ShowExportImportMenu(EditorCore& core);
void ShowZoomMenu(EditorCore& core);
void ShowColorMenu(EditorCore& core, const MenuAnchor& anchor);
void ShowSceneLaunchResolutionMenu(EditorCore& core);
void ShowStepLengthMenu(EditorCore& core);
void ShowDirectionMenu(EditorCore& core);
// laneType: the first (kLaneCcA) or the second controller lane.
void ShowControlTargetMenu(EditorCore& core, int laneType);
void OnDropdownSelected(EditorCore& core, int row);
// Hides an open popup list; its choice is no longer awaited.
void ClosePopupList(EditorCore& core);
void RunSubmenuAction(EditorCore& core, int row);
void OpenSettingsDialog(EditorCore& core);

// The first track's colour while a sequencer document with tracks is held,
// else the colour shared by every instance.
std::int32_t CurrentSequencerColor(const EditorCore& core);
// The index of the zoom step nearest to zoom; a tie keeps the smaller step.
int NearestZoomStep(double zoom);

// The menu buttons' tags: the main menu chip and the sequencer panel's
// scene-launch, step-length and direction buttons open their menus on a press.
bool ApplyMenuControl(EditorCore& core, std::int32_t tag, double value);

}  // namespace zelk::vst3
