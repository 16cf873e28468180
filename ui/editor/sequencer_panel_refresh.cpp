// The sequencer panel's refreshes: what the selected track's current
// pattern, the selections and the transport say, copied into its views.
#include <algorithm>
#include <optional>
#include <string>

#include "ui/editor/editor_core.h"
#include "ui/editor/scene_commands.h"
#include "ui/editor/sequencer_defaults.h"
#include "ui/editor/sequencer_panel.h"
#include "ui/editor/sequencer_selection.h"
#include "ui/widgets/bar_lane.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/lane_grid.h"
#include "ui/widgets/swing_knob.h"
#include "ui/widgets/toggle_lane.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3 {

namespace {

using VSTGUI::CColor;
using winui::ActiveStepsOnPage;
using winui::ScaleAlpha;
using winui::UiPalette;

// Alpha 0 makes the line invisible; setting this colour is how a chip's top or bottom line is
// taken away.
constexpr CColor kNoLine{0xff, 0xff, 0xff, 0x00};
// Half a blink period, counted in the editor state's modeTicks.
constexpr int kBlinkTicks = 15;

CColor TrackColour(const EditorCore& core) { return winui::RgbColor(CurrentTrackColor(core)); }

// The selected track while it has a block in the image, else nothing.
const TrackImage* ImageTrack(const EditorCore& core) {
    // The number is checked before it indexes the image's tracks, so callers test for null instead
    // of repeating the range.
    const int t = core.State().selectedTrack;
    if (t < 0 || t >= kTrackCount) return nullptr;
    return &core.CurrentSequencerImage().tracks[t];
}

void SetChipValue(winui::Chip* chip, bool on) {
    // In VSTGUI setValue does not call the control's listener, so a refresh does not come back as
    // a command. The redraw has to be asked for separately with invalid().
    chip->setValue(on ? 1.0f : 0.0f);
    chip->invalid();
}

// The track's step counter while the transport plays, else -1.
std::int64_t PlayingStepCounter(const EditorCore& core) {
    // Stopped and playing without a known step both come out as -1, so callers have one case to
    // test.
    if (!core.Link().IsPlaying()) return -1;
    return core.Link().TrackStep(core.State().selectedTrack).value_or(-1);
}

}  // namespace

// This guard also covers the private refreshes: RefreshLanes dereferences the image track and
// RefreshSelectionChips indexes the pending launches by track, neither with a check of its own.
// Calling them from elsewhere needs the same test first.
void SequencerPanel::Refresh(const EditorCore& core, bool chordPanelOpen) {
    if (!Built() || ImageTrack(core) == nullptr) return;
    RefreshLanes(core);
    RefreshStepViews(core);
    RefreshLaneChips(core);
    RefreshBeatIndicator(core);
    RefreshSelectionChips(core);
    RefreshContentMarks(core);
    RefreshTexts(core, chordPanelOpen);
}

void SequencerPanel::RefreshLanes(const EditorCore& core) {
    const TrackImage& track = *ImageTrack(core);
    const EditorState& state = core.State();
    // The lanes receive all their steps together with the first one to show, so page 2 starts at
    // step 32.
    const int start = kLanePageSteps * state.lanePage;
    const CColor colour = TrackColour(core);
    gateLane_->setColor(colour);
    gateLane_->setValues(track.gate, kLaneStepCount, start);
    // Gate, hold and value lane each have their own length, so the active part can end at a
    // different cell in each of them.
    gateLane_->setActiveSteps(ActiveStepsOnPage(track.gateLastStep, state.lanePage));
    holdLane_->setColor(colour);
    holdLane_->setValues(track.tie, kLaneStepCount, start);
    holdLane_->setActiveSteps(ActiveStepsOnPage(track.tieLastStep, state.lanePage));

    const int lane = state.selectedLane;
    const auto [minimum, maximum] = LaneValueRange(lane);
    valueLane_->setRange(minimum, maximum, IsBipolarLane(lane), IsDiscreteLane(lane));
    valueLane_->setColor(colour);
    valueLane_->setLabels(LaneValueLabels(lane));
    // The values come as a local array that ends with this function, while gate and tie point into
    // the image itself.
    const std::array<std::int32_t, kLaneStepCount> values = LaneDisplayValues(track, lane);
    valueLane_->setValues(values.data(), kLaneStepCount, start);
    valueLane_->setActiveSteps(ActiveStepsOnPage(ImageTrackLane(track, lane).stepCount, state.lanePage));
}

// Checks for itself that the views and the track exist, since it is also called on its own and not
// just from Refresh. Captions past the lane's active steps are emptied rather than skipped,
// otherwise text from a longer lane or another page would stay there.
void SequencerPanel::RefreshStepViews(const EditorCore& core) {
    const TrackImage* track = ImageTrack(core);
    if (!Built() || track == nullptr) return;
    const EditorState& state = core.State();
    const int lane = state.selectedLane;
    const std::array<std::int32_t, kLaneStepCount> values = LaneDisplayValues(*track, lane);
    const int count = ActiveStepsOnPage(ImageTrackLane(*track, lane).stepCount, state.lanePage);
    for (int i = 0; i < kLanePageSteps; ++i) {
        // The cell counts within the page but values covers the whole lane: cell 3 on page 1 reads
        // step 19. The active count is already per page, so it is compared with the cell and not
        // with this step.
        const int step = kLanePageSteps * state.lanePage + i;
        stepCaptions_[static_cast<std::size_t>(i)]->setText(
            i < count ? StepValueLabel(lane, values[static_cast<std::size_t>(step)]) : std::string());
    }
}

void SequencerPanel::RefreshLaneChips(const EditorCore& core) {
    const int selected = core.State().selectedLane;
    for (std::size_t i = 0; i < kLaneChipTable.size(); ++i) {
        winui::Chip* chip = laneChips_[i];
        const int lane = kLaneChipTable[i].lane;
        chip->setValue(lane == selected ? 1.0f : 0.0f);
        // Only the two controller lanes have a target that can change, so just their chips get new
        // secondary text and colours here; a target that is off is drawn fainter.
        if (lane == kLaneCcA || lane == kLaneCcB) {
            const ControlTarget target = ControlTargetOfLane(core, lane);
            chip->setSecondaryText(std::string(ControlTargetLabel(target)));
            const bool off = target == ControlTarget::kOff;
            chip->setTextColors(ScaleAlpha(UiPalette::TextDim, off ? 0.4675 : 0.55),
                                ScaleAlpha(UiPalette::TextPrimary, off ? 0.5525 : 0.65));
        }
        chip->invalid();
    }
}

// The bar counter is the secondary text of one of the lane chips. It is set on each call, so the
// empty text clears the counter once the transport stops.
void SequencerPanel::RefreshBeatIndicator(const EditorCore& core) {
    if (!Built()) return;
    winui::Chip* chip = laneChips_[kBarCounterChipRow];
    const std::int64_t counter = PlayingStepCounter(core);
    std::string text;
    if (counter >= 0) {
        const SequencerPattern* pattern = CurrentPattern(core);
        // The counter counts steps, so the bar position depends on the step length. Without a
        // pattern a step is taken as a quarter of a beat, which puts counter 8 at beat 2 from the
        // start.
        const double stepBeats = pattern != nullptr ? StepLengthInBeats(pattern->resolution) : 0.25;
        text = BarCounterText(counter, stepBeats, core.Link().BeatsPerBar());
    }
    chip->setSecondaryText(text);
    chip->setTextColors(ScaleAlpha(UiPalette::TextDim, 0.85), ScaleAlpha(UiPalette::TextPrimary, 0.85));
}

void SequencerPanel::RefreshSelectionChips(const EditorCore& core) {
    const EditorState& state = core.State();
    const CColor colour = TrackColour(core);
    for (int j = 0; j < kLanePages; ++j) {
        winui::Chip* chip = pageChips_[static_cast<std::size_t>(j)];
        chip->setActiveColor(ScaleAlpha(colour, 0.5));
        chip->setActiveFrameColor(colour);
        SetChipValue(chip, j == state.lanePage);
    }
    const int t = state.selectedTrack;
    // The track number is used unchecked here; Refresh has already turned away a track outside the
    // image.
    const PendingLaunch& pattern = state.pendingPatternLaunches[static_cast<std::size_t>(t)];
    // A pending launch is shown in place of what plays now: with pattern 2 playing and a launch to
    // 5 waiting, chip 5 is lit and chip 2 is not.
    const int shown = pattern.active ? pattern.target : CurrentTrackPatternIndex(core);
    for (int k = 0; k < kPatternChipCount; ++k) {
        winui::Chip* chip = patternChips_[static_cast<std::size_t>(k)];
        chip->setActiveColor(ScaleAlpha(colour, 0.5));
        chip->setActiveFrameColor(colour);
        chip->setProgressColor(ScaleAlpha(colour, 0.7));
        SetChipValue(chip, k == shown);
    }
    const DocumentHolder& document = core.Document();
    const std::optional<std::int32_t> current =
        document.sequencerAttached ? document.sequencerDocument.current_scene_index : std::nullopt;
    for (int n = 0; n < kSceneChipCount; ++n) {
        // The same rule for scenes. With no launch pending and no current scene, or no document,
        // no scene chip is lit.
        const bool on = state.pendingSceneLaunch.active ? state.pendingSceneLaunch.target == n
                                                        : current.has_value() && *current == n;
        winui::Chip* chip = sceneChips_[static_cast<std::size_t>(n)];
        chip->setText(FormatSceneLabel(core, n));
        SetChipValue(chip, on);
    }
}

// Marks which pages, patterns and scenes hold something, read from the document and not from the
// sequencer image. Each chip gets either a colour or kNoLine, so marks left from another track or
// pattern go away.
void SequencerPanel::RefreshContentMarks(const EditorCore& core) {
    if (!Built()) return;
    const CColor colour = TrackColour(core);
    const SequencerPattern* current = CurrentPattern(core);
    for (int j = 0; j < kLanePages; ++j) {
        const bool reaches = current != nullptr && PatternReachesPage(*current, j);
        pageChips_[static_cast<std::size_t>(j)]->setBottomLineColor(reaches ? colour : kNoLine);
    }
    const SequencerTrack* track = SelectedTrack(core);
    for (int k = 0; k < kPatternChipCount; ++k) {
        // A track may store fewer patterns than there are chips. The size test must stand before
        // the access: with 3 patterns, chips 3 to 7 get no mark and nothing is read past the end.
        const bool content = track != nullptr && static_cast<std::size_t>(k) < track->patterns.size() &&
                             !IsPatternEmpty(track->patterns[static_cast<std::size_t>(k)]);
        patternChips_[static_cast<std::size_t>(k)]->setBottomLineColor(content ? colour : kNoLine);
    }
    const DocumentHolder& document = core.Document();
    for (int n = 0; n < kSceneChipCount; ++n) {
        const bool content = document.sequencerAttached && SceneHasContent(document.sequencerDocument, n);
        sceneChips_[static_cast<std::size_t>(n)]->setBottomLineColor(content ? UiPalette::AccentLight : kNoLine);
    }
}

void SequencerPanel::RefreshTexts(const EditorCore& core, bool chordPanelOpen) {
    // Swing is read from the image, so it shows even without an attached document, and is clamped
    // to the range of the knob.
    swingKnob_->setSwing(std::clamp(core.CurrentSequencerImage().swingPercent, winui::kSwingLeast, winui::kSwingMost));
    const DocumentHolder& document = core.Document();
    if (document.sequencerAttached)
        launchResolutionChip_->setText(LaunchResolutionLabel(document.sequencerDocument.scene_launch_resolution));
    const SequencerTrack* track = SelectedTrack(core);
    SetChipValue(chordMemoryChip_, (track != nullptr && !track->outputChord.empty()) || chordPanelOpen);
    const SequencerPattern* pattern = CurrentPattern(core);
    // Without a pattern the step length and direction chips keep their last texts; what does not
    // depend on a pattern has to be set above this return.
    if (pattern == nullptr) return;
    stepLengthChip_->setText(FormatStepLength(pattern->resolution));
    directionChip_->setText(std::string(DirectionSymbol(static_cast<std::int32_t>(pattern->direction))));
}

// One step counter drives all three lanes, but each is given its own step count. Lanes of
// different length therefore wrap at different times, and their play marks can stand on different
// cells. When the transport is stopped the counter passed on is -1.
void SequencerPanel::RefreshPlayhead(const EditorCore& core) {
    const TrackImage* track = ImageTrack(core);
    if (!Built() || track == nullptr) return;
    const EditorState& state = core.State();
    const std::int64_t s = PlayingStepCounter(core);
    const std::int32_t t = state.selectedTrack;
    const int page = state.lanePage;
    gateLane_->setPlayStep(PlayStepOnPage(s, track->gateLastStep, track->direction, t, page));
    holdLane_->setPlayStep(PlayStepOnPage(s, track->tieLastStep, track->direction, t, page));
    const std::int32_t valueSteps = ImageTrackLane(*track, state.selectedLane).stepCount;
    valueLane_->setPlayStep(PlayStepOnPage(s, valueSteps, track->direction, t, page));
    // The page chips follow the gate lane's length, so the marked page can differ from the one
    // where a shorter or longer value lane is playing.
    const std::optional<int> playing = PlayingPage(s, track->gateLastStep, track->direction, t);
    for (int j = 0; j < kLanePages; ++j) {
        const bool here = playing.has_value() && *playing == j;
        pageChips_[static_cast<std::size_t>(j)]->setTopLineColor(here ? ScaleAlpha(UiPalette::TextPrimary, 0.2)
                                                                      : kNoLine);
    }
    RefreshBeatIndicator(core);
}

void SequencerPanel::UpdateLaunchProgress(const EditorCore& core) {
    if (!Built()) return;
    const EditorState& state = core.State();
    // One position is read for the whole pass, so the scene and pattern chips are measured against
    // the same moment. Chips that are not the target of a launch get -1.0, which replaces a
    // progress left from an earlier launch.
    const std::optional<double> position = core.Link().CurrentStepPosition();
    const PendingLaunch& scene = state.pendingSceneLaunch;
    for (int n = 0; n < kSceneChipCount; ++n)
        sceneChips_[static_cast<std::size_t>(n)]->setProgress(scene.target == n ? LaunchProgress(position, scene)
                                                                                : -1.0);
    const int t = state.selectedTrack;
    // Refresh's test of the track number does not cover this function, so the range is checked
    // here; outside it every pattern chip gets -1.0.
    const PendingLaunch* pattern =
        t >= 0 && t < kTrackCount ? &state.pendingPatternLaunches[static_cast<std::size_t>(t)] : nullptr;
    for (int k = 0; k < kPatternChipCount; ++k) {
        const double progress = pattern != nullptr && pattern->target == k ? LaunchProgress(position, *pattern) : -1.0;
        patternChips_[static_cast<std::size_t>(k)]->setProgress(progress);
    }
    const std::optional<double> phase = core.Link().BarPhase();
    // Progress is shown only while a resync is pending and the bar phase is known. A phase of 0.25
    // fills a quarter; the clamp keeps it within 0 to 1, apart from the -1.0 used for no progress.
    resyncChip_->setProgress(core.Link().IsResyncPending() && phase ? std::clamp(*phase, 0.0, 1.0) : -1.0);
}

void SequencerPanel::UpdateIndicatorLeds(const EditorCore& core) {
    if (!Built()) return;
    const EditorState& state = core.State();
    // Integer division makes the blink: ticks 0 to 14 give 0 and dim, 15 to 29 give 1 and light
    // up, 30 dims again. All blinking chips share this phase and so stay in step.
    const bool dimPhase = (state.modeTicks / kBlinkTicks) % 2 == 0;
    const std::pair<winui::Chip*, bool> modes[] = {{sceneCopyChip_, state.sceneCopyMode},
                                                   {sceneSwapChip_, state.sceneSwapMode},
                                                   {patternCopyChip_, state.patternCopyMode},
                                                   {patternSwapChip_, state.patternSwapMode}};
    for (const auto& [chip, on] : modes) {
        // The value is written only when it differs from the mode, which spares a redraw request
        // on calls where nothing changed.
        if ((chip->getValue() > 0.5f) != on) SetChipValue(chip, on);
        // Needs the mode as well as the phase, so a chip whose mode ends in the dim half is lit
        // again on the next call.
        chip->setDimmed(on && dimPhase);
    }
    // Either mode makes the whole row of targets blink, not just the chip that started it.
    const bool scenesBlink = (state.sceneCopyMode || state.sceneSwapMode) && dimPhase;
    for (winui::Chip* chip : sceneChips_) chip->setDimmed(scenesBlink);
    const bool patternsBlink = (state.patternCopyMode || state.patternSwapMode) && dimPhase;
    for (winui::Chip* chip : patternChips_) chip->setDimmed(patternsBlink);
}

}  // namespace zelk::vst3
