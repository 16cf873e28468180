// The scene editor's commands and the scene names: opened on a scene chip's
// double click, it renames the scene and may set every track's pattern.
#include <string>

#include "document/text_utils.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/scene_commands.h"
#include "ui/editor/sequencer_selection.h"

namespace zelk::vst3 {

namespace {

constexpr std::size_t kLabelMaxBytes = 10;
// One byte less than the limit, before the three bytes of the ellipsis: a plain 12-letter name
// keeps its first 9 letters.
constexpr std::size_t kShortenedLabelBytes = 9;
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// Scenes count from 0 inside and from 1 on screen, so scene 0 reads "Scene 1".
std::string DefaultSceneLabel(int scene) { return "Scene " + std::to_string(scene + 1); }

}  // namespace

std::string TrimSceneName(std::string_view typed) {
    std::string name(typed);
    TrimWhitespace(name);
    return CutUtf8(name, kSceneNameMaxBytes);
}

std::string FormatSceneLabel(const EditorCore& core, int scene) {
    if (!IsScene(core, scene)) return DefaultSceneLabel(scene);
    const std::string& name = core.Document().sequencerDocument.chordPresets[static_cast<std::size_t>(scene)].name;
    if (name.empty()) return DefaultSceneLabel(scene);
    if (name.size() > kLabelMaxBytes) return CutUtf8(name, kShortenedLabelBytes) + kEllipsis;
    return name;
}

// Works on a copy of the name and on a pattern choice of 0, meaning none; the document stays
// untouched until ApplySceneEditor. The model's fields are all set before Changed, which reads
// them together.
void OpenSceneEditor(EditorCore& core, int scene) {
    SceneEditorModel* dialog = core.Services().sceneEditor;
    if (dialog == nullptr || !IsScene(core, scene)) return;
    EditorState& state = core.State();
    state.sceneEditorScene = scene;
    state.sceneEditorPatternChoice = 0;
    dialog->name = core.Document().sequencerDocument.chordPresets[static_cast<std::size_t>(scene)].name;
    dialog->selectedPattern = 0;
    dialog->accent = CurrentTrackColor(core);
    dialog->scene = scene;
    dialog->open = true;
    dialog->Changed();
}

void ChooseScenePattern(EditorCore& core, int pattern) {
    if (pattern < 1 || pattern > kPatternCount) return;
    EditorState& state = core.State();
    // Choosing 3 and then 3 again goes back to 0, which leaves the scene's patterns as they are on
    // apply.
    state.sceneEditorPatternChoice = pattern == state.sceneEditorPatternChoice ? 0 : pattern;
    SceneEditorModel* dialog = core.Services().sceneEditor;
    if (dialog == nullptr || dialog->selectedPattern == state.sceneEditorPatternChoice) return;
    dialog->selectedPattern = state.sceneEditorPatternChoice;
    dialog->Changed();
}

void CloseSceneEditor(EditorCore& core) {
    EditorState& state = core.State();
    // The editor state is reset even when there is no dialog to close.
    state.sceneEditorScene = -1;
    state.sceneEditorPatternChoice = 0;
    SceneEditorModel* dialog = core.Services().sceneEditor;
    if (dialog == nullptr) return;
    dialog->open = false;
    dialog->Changed();
}

void ApplySceneEditor(EditorCore& core) {
    // Scene, choice and typed name are all read before CloseSceneEditor, which resets the first
    // two to -1 and 0.
    const int scene = core.State().sceneEditorScene;
    const int pattern = core.State().sceneEditorPatternChoice;
    const SceneEditorModel* dialog = core.Services().sceneEditor;
    const std::string name = TrimSceneName(dialog != nullptr ? dialog->NameText() : std::string());
    CloseSceneEditor(core);
    if (!IsScene(core, scene)) return;
    SequencerDocument& sequencer = core.Document().sequencerDocument;
    SequencerScene& edited = sequencer.chordPresets[static_cast<std::size_t>(scene)];
    // Applying without a change closes the dialog but commits nothing.
    if (name == edited.name && pattern == 0) return;
    edited.name = name;
    if (pattern != 0) {
        // The choice already counts from 1, as scenes store it, so it is written without
        // conversion.
        for (std::size_t i = 0; i < edited.patterns.size() && i < sequencer.tracks.size(); ++i)
            edited.patterns[i] = pattern;
    }
    core.CommitSequencerEdit();
    // The commit above stores the edit outside the undo guard that SelectScene holds. Selecting
    // the scene again then brings the pattern choice and track indices in line with its new
    // patterns.
    if (pattern != 0 && scene == CurrentSceneIndex(core)) SelectScene(core, scene, true);
    core.Views().RefreshSequencerPanel();
}

}  // namespace zelk::vst3
