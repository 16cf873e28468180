/*
 * Turns clicks on scene chips into changes of the sequencer document and of what the engine plays.
 * A click passes through a waiting copy or swap mode and then asks for a launch, which either
 * selects the scene at once or sends the engine a snapshot for a later step and records it as
 * pending. A pending launch leaves the current scene alone until UpdateTransportState selects its
 * target. Scenes store pattern numbers from 1, with an empty value for a disabled choice, while
 * pattern choices and SetScenePattern's argument count from 0.
 */
#include "ui/editor/scene_commands.h"

#include <algorithm>
#include <cmath>

#include "engine/control/image_builder.h"
#include "engine/sequencer/snapshot_codec.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/pattern_transforms.h"
#include "ui/editor/sequencer_commands.h"

namespace zelk::vst3 {

namespace {

constexpr int kStepsPerWholeNote = 16;
constexpr int kMaxPatternIndex = kPatternCount - 1;

// The current choice with every track on its pattern in the scene.
PatternChoice ChoiceWithScene(const EditorCore& core, const std::vector<int>& patterns) {
    PatternChoice choice = core.CurrentPatternChoice();
    // Tracks beyond the end of the list keep the pattern they have in the current choice.
    for (std::size_t i = 0; i < choice.patternIndex.size() && i < patterns.size(); ++i)
        choice.patternIndex[i] = patterns[i];
    return choice;
}

int DocumentStepsPerLaunch(const EditorCore& core) {
    return StepsPerLaunch(core.Document().sequencerDocument.scene_launch_resolution);
}

}  // namespace

bool IsScene(const EditorCore& core, int scene) {
    return core.Document().sequencerAttached && scene >= 0 &&
           static_cast<std::size_t>(scene) < core.Document().sequencerDocument.chordPresets.size();
}

int CurrentSceneIndex(const EditorCore& core) {
    const DocumentHolder& document = core.Document();
    const auto count = static_cast<int>(document.sequencerDocument.chordPresets.size());
    // The 0 returned here is no valid index when there are no scenes, so callers check for an
    // empty list before they use it.
    if (!document.sequencerAttached || count < 1) return 0;
    return std::clamp(document.sequencerDocument.current_scene_index.value_or(0), 0, count - 1);
}

std::vector<int> ScenePatternsForSlots(const EditorCore& core, int scene) {
    const SequencerDocument& sequencer = core.Document().sequencerDocument;
    std::vector<int> patterns(sequencer.tracks.size(), 0);
    if (!IsScene(core, scene)) return patterns;
    const SequencerScene& chosen = sequencer.chordPresets[static_cast<std::size_t>(scene)];
    // Stored numbers count from 1: a stored 3 gives index 2, and both an empty choice and a stored
    // 1 give 0. Clamping keeps an out-of-range number from the document within the patterns.
    for (std::size_t i = 0; i < patterns.size() && i < chosen.patterns.size(); ++i)
        patterns[i] = std::clamp(chosen.patterns[i].value_or(1) - 1, 0, kMaxPatternIndex);
    return patterns;
}

void SelectScene(EditorCore& core, int scene, bool commit) {
    // Held until the function returns, so the commit below also runs under it.
    const UndoSuspendGuard suspended(core);
    if (!IsScene(core, scene)) return;
    SequencerDocument& sequencer = core.Document().sequencerDocument;
    // Must be set before CurrentSceneIndex is asked below, which then returns this scene.
    sequencer.current_scene_index = scene;
    const std::vector<int> patterns = ScenePatternsForSlots(core, scene);
    core.SetPatternChoice(ChoiceWithScene(core, patterns));
    sequencer.current_track_pattern_indices = std::vector<std::int32_t>(patterns.begin(), patterns.end());
    SequencerScene& current = sequencer.chordPresets[static_cast<std::size_t>(CurrentSceneIndex(core))];
    // Disabled choices become pattern 1, the one ScenePatternsForSlots already read them as, so
    // the stored scene agrees with the choice just set.
    for (std::size_t i = 0; i < current.patterns.size() && i < sequencer.tracks.size(); ++i)
        if (!current.patterns[i]) current.patterns[i] = 1;
    if (commit)
        core.CommitSequencerEdit();
    else
        core.CompileSequencerImage();
    core.Views().RefreshSequencerPanel();
}

// Integer division with both ends guarded: resolution 4 gives 4 steps, 0 counts as 1 and gives 16,
// and 32 would give 0 but is raised to 1.
int StepsPerLaunch(int resolution) { return std::max(kStepsPerWholeNote / std::max(resolution, 1), 1); }

// Starts from the next whole step and rounds it up to a multiple of the spacing. With spacing 16,
// position 17.3 gives next 18, remainder 2 and result 32; position 16.0 also gives 32, because a
// boundary already reached does not count.
int NextLaunchStep(double stepPosition, int stepsPerLaunch) {
    const int spacing = std::max(stepsPerLaunch, 1);
    const int next = static_cast<int>(std::floor(stepPosition)) + 1;
    // The second modulo keeps the remainder non-negative for positions before the start: next -3
    // with spacing 16 gives 13, and the boundary becomes 0.
    const int r = ((next % spacing) + spacing) % spacing;
    return r == 0 ? next : next - r + spacing;
}

void LaunchSceneQuantized(EditorCore& core, int scene) {
    if (!IsScene(core, scene)) return;
    const std::optional<double> position = core.Link().CurrentStepPosition();
    if (!core.Link().CanScheduleLaunch() || !position) {
        SelectScene(core, scene, true);
        return;
    }
    const int stepsPer = DocumentStepsPerLaunch(core);
    const int launchStep = NextLaunchStep(*position, stepsPer);
    // Built from a copy of the choice, so neither the document nor the editor's own choice changes
    // before the launch is due.
    const PatternChoice choice = ChoiceWithScene(core, ScenePatternsForSlots(core, scene));
    const SequencerImage image = BuildSequencerImage(core.Document().sequencerDocument, choice, kTrackCount);
    // Steps are sixteenths and the engine is given quarter-note beats: step 32 is beat 8.
    core.Link().ScheduleLaunch(EncodeSequencerSnapshot(image), launchStep * 0.25);
    // Replaces a scene launch that was still waiting, so the last one asked for is the one
    // completed.
    core.State().pendingSceneLaunch = PendingLaunch{true, scene, 0, launchStep, stepsPer};
    core.Views().RefreshSequencerPanel();
    core.Views().UpdateLaunchProgress();
}

void SetScenePattern(EditorCore& core, int track, int pattern) {
    DocumentHolder& document = core.Document();
    if (!document.sequencerAttached || document.sequencerDocument.chordPresets.empty() || track < 0 ||
        track >= kTrackCount)
        return;
    SequencerScene& scene = document.sequencerDocument.chordPresets[static_cast<std::size_t>(CurrentSceneIndex(core))];
    // The index is stored as a number from 1, so index 2 is written as 3.
    scene.patterns[static_cast<std::size_t>(track)] = std::clamp(pattern, 0, kMaxPatternIndex) + 1;
}

void SwapSceneWithCurrent(EditorCore& core, int scene) {
    if (!IsScene(core, scene) || scene == CurrentSceneIndex(core)) return;
    std::vector<SequencerScene>& scenes = core.Document().sequencerDocument.chordPresets;
    // The current index stays where it is. ClickSceneChip then launches the clicked scene, which
    // by now holds what was the current scene's content.
    std::swap(scenes[static_cast<std::size_t>(scene)], scenes[static_cast<std::size_t>(CurrentSceneIndex(core))]);
    core.CommitSequencerEdit();
}

void ClickSceneChip(EditorCore& core, int scene) {
    EditorState& state = core.State();
    const double now = core.NowMs();
    // Compared with the previous click before that record is overwritten below. The first click of
    // a pair has already launched the scene by the time the second opens the editor.
    const bool doubleClick = state.lastSceneClick == scene && now - state.lastSceneClickMs < kDoubleClickMs;
    const bool modeWaiting = state.sceneCopyMode || state.sceneSwapMode;
    state.lastSceneClick = scene;
    state.lastSceneClickMs = now;
    if (doubleClick && !modeWaiting) {
        OpenSceneEditor(core, scene);
        return;
    }
    // Paste or swap comes before the launch, so the launch image is built from the scene's new
    // content.
    if (state.sceneCopyMode)
        PasteHeldScene(core, scene);
    else if (state.sceneSwapMode)
        SwapSceneWithCurrent(core, scene);
    state.sceneCopyMode = false;
    state.sceneSwapMode = false;
    core.Views().UpdateIndicatorLeds();
    LaunchSceneQuantized(core, scene);
}

void ToggleSceneCopyMode(EditorCore& core) {
    EditorState& state = core.State();
    const DocumentHolder& document = core.Document();
    // The flag is still the old one here, so the scene is captured only when the mode is being
    // switched on.
    if (!state.sceneCopyMode && document.sequencerAttached && !document.sequencerDocument.chordPresets.empty())
        state.sceneClipboard =
            document.sequencerDocument.chordPresets[static_cast<std::size_t>(CurrentSceneIndex(core))];
    ToggleCopySwapMode(core, state.sceneCopyMode, state.sceneSwapMode);
}

void ToggleSceneSwapMode(EditorCore& core) {
    EditorState& state = core.State();
    ToggleCopySwapMode(core, state.sceneSwapMode, state.sceneCopyMode);
}

bool SceneHasContent(const SequencerDocument& document, int scene) {
    if (scene < 0 || static_cast<std::size_t>(scene) >= document.chordPresets.size() || document.tracks.empty())
        return false;
    const SequencerScene& chosen = document.chordPresets[static_cast<std::size_t>(scene)];
    for (std::size_t u = 0; u < chosen.patterns.size() && u < document.tracks.size(); ++u) {
        const std::optional<std::int32_t>& p = chosen.patterns[u];
        // A disabled choice counts as no content here, although ScenePatternsForSlots reads it as
        // the first pattern.
        if (!p || *p < 1 || *p > kPatternCount) continue;
        const std::vector<SequencerPattern>& patterns = document.tracks[u].patterns;
        if (static_cast<std::size_t>(*p - 1) >= patterns.size()) continue;
        if (LaneHasActiveStep(patterns[static_cast<std::size_t>(*p - 1)].lanes[kLaneGate], false)) return true;
    }
    return false;
}

int SceneOfSlotParam(int slotParam) {
    return slotParam >= kFirstSceneSlotParam && slotParam <= kLastSceneSlotParam ? slotParam - kFirstSceneSlotParam
                                                                                 : -1;
}

}  // namespace zelk::vst3
