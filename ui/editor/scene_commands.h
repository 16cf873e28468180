// The editor's scene operations: which scene is current, selecting one at
// once or launching it on the next launch boundary of the running
// transport, the scene chips' click rule with its double click and its copy
// and swap modes, the scene editor's commands, and the queries the panel's
// refresh uses. Window-free: the scene editor is reached through its model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/sequencer_document.h"

namespace zelk::vst3 {

class EditorCore;

// A scene of the attached sequencer document.
bool IsScene(const EditorCore& core, int scene);
// The current scene clamped to the document's scenes; 0 without any.
int CurrentSceneIndex(const EditorCore& core);
// One 0-based pattern per track of the document: the scene's choice for
// the first six tracks (a disabled choice reads as pattern 0), else 0.
std::vector<int> ScenePatternsForSlots(const EditorCore& core, int scene);
// Makes the scene current; commit pushes it to the engine, otherwise the
// editor only follows a switch the engine made. Never an undo step of its own.
void SelectScene(EditorCore& core, int scene, bool commit);
// The sixteenths between launch boundaries, counted from the song's start as
// the engine counts them: 16 / resolution, so "1 bar" is four quarter notes.
int StepsPerLaunch(int resolution);
// The first launch boundary strictly after the step position.
int NextLaunchStep(double stepPosition, int stepsPerLaunch);
// On the next boundary while the transport plays; at once when stopped
// or when the engine cannot schedule.
void LaunchSceneQuantized(EditorCore& core, int scene);
// The current scene's choice for the track; compiled by the caller.
void SetScenePattern(EditorCore& core, int track, int pattern);
void SwapSceneWithCurrent(EditorCore& core, int scene);
// A scene chip's value change (tag 3400 + scene).
void ClickSceneChip(EditorCore& core, int scene);
// The "Copy" and "Swap" chips.
void ToggleSceneCopyMode(EditorCore& core);
void ToggleSceneSwapMode(EditorCore& core);

void OpenSceneEditor(EditorCore& core, int scene);
// A pattern chip of the open scene editor, 1..8; the chosen one again
// chooses none.
void ChooseScenePattern(EditorCore& core, int pattern);
void ApplySceneEditor(EditorCore& core);
void CloseSceneEditor(EditorCore& core);

// White space trimmed at both ends, then at most 30 bytes, never ending
// inside a character.
std::string TrimSceneName(std::string_view typed);
// The chip text: the name, shortened past 10 bytes to whole characters and
// "…"; "Scene n" for an unnamed or missing scene.
std::string FormatSceneLabel(const EditorCore& core, int scene);
// Some track's chosen pattern in the scene has a gate within its length.
bool SceneHasContent(const SequencerDocument& document, int scene);
// The scene a SCENE slot parameter stands for; -1 for any other.
int SceneOfSlotParam(int slotParam);

// Timer steps: the engine's own launches taken over, and the pending launch
// completed when the transport reaches it, jumps back over it, or stops.
void TakeSceneLaunches(EditorCore& core);
void UpdateTransportState(EditorCore& core);

}  // namespace zelk::vst3
