// The sequencer panel's own controls and its gate and hold lanes over an
// editor core with fake window parts: what each tag selects, writes and
// sends to the engine, and when a lane report changes nothing at all.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sequencer/snapshot_codec.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/sequencer_panel_fixture.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/scene_commands.h"
#include "ui/editor/sequencer_panel_commands.h"

namespace zelk::test {
namespace {

using vst3::ControlTag;
using vst3::DispatchControl;

// Drives the panel's commands on an editor core joined to a real engine, with the snapshot and
// transport hooks replaced so that tests can count what is sent and set what the host reports. A
// command normally changes the document, compiles it, sends one snapshot and adds one undo step,
// and the tests check those effects together. As much weight lies on commands that must leave all
// of this alone: repeated values, releases, and edits with no document or track to act on. The
// push count and the fake transport are statics shared between tests, so the fixture resets both
// before it builds the core.
class PanelViews : public CountingViews {
public:
    void RefreshStepViews() override { ++stepViewRefreshes; }
    void RefreshContentMarks() override { ++contentMarkRefreshes; }
    int stepViewRefreshes = 0, contentMarkRefreshes = 0;
};

// Kept outside the fixture because CountSnapshot is a free function that is handed the engine but
// no test object. It outlives a test, so a new fixture has to zero it.
int& SnapshotPushes() {
    static int pushes = 0;
    return pushes;
}
// Counts and then passes the snapshot on, so the engine really plays what was sent. It makes fresh
// hooks for this, since the fixture's own copy points back here and would recurse without end.
void CountSnapshot(Engine* engine, const std::int32_t* snapshot, std::int32_t count) {
    ++SnapshotPushes();
    MakeEngineHooks(engine).setSequencerSnapshot(engine, snapshot, count);
}

// The host's transport as the editor reads it, set by the test.
struct FakeTransport {
    bool playing = false;
    double songPosition = 0.0;  // quarter notes
};
FakeTransport& Transport() {
    static FakeTransport transport;
    return transport;
}

// The core is declared last and so destroyed first, while the engine, the views and the clock
// value it was given still exist.
class SequencerPanelCommandsTest : public ::testing::Test {
protected:
    SequencerPanelCommandsTest() : engine(std::make_unique<Engine>()) {
        SnapshotPushes() = 0;
        vst3::EditorServices services;
        services.views = &views;
        services.clock = [this] { return nowMs; };
        EngineHooks hooks = MakeEngineHooks(engine.get());
        hooks.setSequencerSnapshot = &CountSnapshot;
        Transport() = {};
        hooks.isPlaying = [](Engine*) { return Transport().playing; };
        hooks.getSongPosition = [](Engine*) { return Transport().songPosition; };
        core = std::make_unique<vst3::EditorCore>(*engine, vst3::EngineLink(engine.get(), hooks), services);
        core->Document().sequencerDocument = SixTrackSequencer();
        core->Document().sequencerAttached = true;
        // Compiling sends nothing to the engine, so a test starts with a push count of 0 even
        // though the image is already current.
        core->CompileSequencerImage();
        // Leaves one entry in the history, the starting state, so the first edit of a test brings
        // UndoSteps() to 2.
        core->ResetUndoHistory();
    }
    const SequencerLane& Lane(int lane) const {
        return core->Document().sequencerDocument.tracks[0].patterns[0].lanes[static_cast<std::size_t>(lane)];
    }
    std::size_t UndoSteps() const { return core->History().Size(); }

    PanelViews views;
    double nowMs = 10000.0;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<vst3::EditorCore> core;
};

// The step written is page * 16 + cell: page 3, cell 15 is step 63, and page 2, cell 7 is step 39.
// Values are limited to what the lane allows, 0 to 1 for gate and 0 to 2 for hold.
TEST_F(SequencerPanelCommandsTest, GateAndHoldReportsAreClampedWrittenOnTheirPageAndCommitted) {
    struct Case {
        const char* name;
        int lane, page, cell, value;
        int step;               // the step written
        std::int32_t expected;  // its value afterwards
    };
    const Case cases[] = {
        {"gate on page 3, cell 15", kLaneGate, 3, 15, 1, 63, 1},
        {"gate 2 is stored as 1", kLaneGate, 0, 4, 2, 4, 1},
        {"hold 3 is stored as 2", kLaneTie, 1, 0, 3, 16, 2},
        {"hold 1 on page 2", kLaneTie, 2, 7, 1, 39, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core->State().lanePage = c.page;
        // The cases share one core, so pushes and undo steps are compared with the counts just
        // before each edit.
        const int pushes = SnapshotPushes();
        const std::size_t undo = UndoSteps();
        nowMs += 1000;  // each edit its own undo step
        vst3::SetToggleLaneStep(*core, c.lane, c.cell, c.value);
        EXPECT_EQ(Lane(c.lane).steps[static_cast<std::size_t>(c.step)], c.expected);
        EXPECT_EQ(SnapshotPushes(), pushes + 1);
        EXPECT_EQ(UndoSteps(), undo + 1);
        // The edit must also have reached the compiled image, since a document changed without
        // compiling would pass the check on the lane above.
        const TrackImage& image = core->CurrentSequencerImage().tracks[0];
        EXPECT_EQ((c.lane == kLaneGate ? image.gate : image.tie)[c.step], c.expected) << "compiled";
    }
    EXPECT_EQ(views.stepViewRefreshes, 4);
    EXPECT_EQ(views.contentMarkRefreshes, 4);
}

TEST_F(SequencerPanelCommandsTest, AReportThatChangesNothingCommitsNothing) {
    struct Case {
        const char* name;
        int lane, value;
    };
    // Step 4 of the gate lane is 0 and of the hold lane 2.
    const Case cases[] = {{"gate -1 is 0", kLaneGate, -1}, {"gate 0", kLaneGate, 0}, {"hold 5 is 2", kLaneTie, 5}};
    // Written straight into the document without a commit, so it adds no push and no undo step.
    // With 2 already stored, a report of 5 is limited to 2 and becomes no change, which shows that
    // the comparison happens after the limit.
    core->Document().sequencerDocument.tracks[0].patterns[0].lanes[kLaneTie].steps[4] = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t undo = UndoSteps();
        vst3::SetToggleLaneStep(*core, c.lane, 4, c.value);
        EXPECT_EQ(SnapshotPushes(), 0);
        EXPECT_EQ(UndoSteps(), undo);
    }
    EXPECT_EQ(views.stepViewRefreshes, 0);

    // Without a sequencer document, or on a track it lacks, a report does nothing.
    core->State().selectedTrack = 7;
    vst3::SetToggleLaneStep(*core, kLaneGate, 0, 1);
    // Back to a track that exists, so that the missing document alone has to stop the next report.
    core->State().selectedTrack = 0;
    core->Document().sequencerAttached = false;
    vst3::SetToggleLaneStep(*core, kLaneGate, 0, 1);
    EXPECT_EQ(Lane(kLaneGate).steps[0], 0);
    EXPECT_EQ(SnapshotPushes(), 0);
}

TEST_F(SequencerPanelCommandsTest, LaneChipsChooseTheBarLanesLaneAndNeverTheFixLane) {
    const int expected[] = {kLaneNotes, kLaneOctave, kLaneVelocity, kLaneLength, kLaneProbability, kLaneCcA, kLaneCcB};
    // Starts from a lane that none of the seven chips selects, so the first press is a real change
    // too.
    core->State().selectedLane = kLaneGate;
    for (int i = 0; i < 7; ++i) {
        const int refreshes = views.sequencerRefreshes;
        DispatchControl(*core, ControlTag::kLaneChip + i, i % 2);  // toggles report 1 or 0: both select
        EXPECT_EQ(core->State().selectedLane, expected[i]) << "chip " << i;
        EXPECT_EQ(views.sequencerRefreshes, refreshes + 1);
        // The selected lane's chip pressed again keeps the lane; the panel
        // is refreshed so the chip the press turned off is lit again.
        DispatchControl(*core, ControlTag::kLaneChip + i, 0);
        EXPECT_EQ(core->State().selectedLane, expected[i]);
        EXPECT_EQ(views.sequencerRefreshes, refreshes + 2);
    }
    EXPECT_EQ(SnapshotPushes(), 0) << "choosing a lane edits nothing";
}

TEST_F(SequencerPanelCommandsTest, PageChipsChooseThePage) {
    DispatchControl(*core, ControlTag::kPageChip + 3, 1);
    EXPECT_EQ(core->State().lanePage, 3);
    EXPECT_EQ(views.sequencerRefreshes, 1);
    // Unlike a lane chip, a page chip reporting 0 is ignored altogether: the page stays and
    // nothing is refreshed.
    DispatchControl(*core, ControlTag::kPageChip + 3, 0);
    EXPECT_EQ(core->State().lanePage, 3);
    EXPECT_EQ(views.sequencerRefreshes, 1);
    DispatchControl(*core, ControlTag::kPageChip, 1);
    EXPECT_EQ(core->State().lanePage, 0);
    EXPECT_EQ(views.sequencerRefreshes, 2);
}

TEST_F(SequencerPanelCommandsTest, TheSwingKnobSetsTheDocumentsSwingAndTheEngineGetsIt) {
    DispatchControl(*core, ControlTag::kSwing, 63);
    EXPECT_EQ(core->Document().sequencerDocument.swing_percent, 63);
    EXPECT_EQ(core->CurrentSequencerImage().swingPercent, 63);
    EXPECT_EQ(SnapshotPushes(), 1);
    EXPECT_EQ(UndoSteps(), 2u);
    DispatchControl(*core, ControlTag::kSwing, 63);
    EXPECT_EQ(SnapshotPushes(), 1) << "the same swing again";
    // Reads back the snapshot the link last sent and decodes it, so the swing is checked in the
    // form the engine receives. The ASSERT ends the test before a snapshot that fails the format
    // check is decoded.
    std::vector<std::int32_t> played = core->Link().LastSequencerSnapshot();
    SequencerImage decoded;
    ASSERT_TRUE(IsAcceptableSnapshot(played.data(), played.size()));
    DecodeSequencerSnapshot(kTrackCount, played.data(), decoded);
    EXPECT_EQ(decoded.swingPercent, 63);

    // With the document detached the knob must change nothing, so the swing stays 63 and the push
    // count stays 1.
    core->Document().sequencerAttached = false;
    DispatchControl(*core, ControlTag::kSwing, 70);
    EXPECT_EQ(core->Document().sequencerDocument.swing_percent, 63);
    EXPECT_EQ(SnapshotPushes(), 1);
}

TEST_F(SequencerPanelCommandsTest, ResyncArmsTheEnginesResyncOnThePressOnly) {
    // The release is sent first, while nothing is armed; after a press the pending flag would
    // already be set and a wrongly handled release could not be told apart.
    DispatchControl(*core, ControlTag::kResync, 0);
    EXPECT_FALSE(engine->GetSequencer().IsResyncPending());
    DispatchControl(*core, ControlTag::kResync, 1);
    EXPECT_TRUE(engine->GetSequencer().IsResyncPending());
    EXPECT_EQ(SnapshotPushes(), 0);
}

TEST_F(SequencerPanelCommandsTest, APatternLaunchIsTakenAtItsStepOrAtOnceWhenTheTransportStops) {
    struct Case {
        const char* name;
        std::vector<std::pair<bool, double>> ticks;  // playing, song position in quarter notes
        bool taken;
        int pushes;  // snapshots sent: none when the engine switched itself
    };
    // Step 34 of quarter-beat steps falls at 34 * 0.25 = 8.5, so 8.45 is still too early. A
    // position that jumps backwards counts as having passed the step. When the transport stops,
    // the engine never reaches the step, so the editor makes the switch and sends the one snapshot
    // itself.
    const Case cases[] = {
        {"before its step", {{true, 8.0}, {true, 8.45}}, false, 0},
        {"at its step", {{true, 8.0}, {true, 8.5}}, true, 0},
        {"the host loops back over it", {{true, 8.4}, {true, 2.0}}, true, 0},
        {"the transport stops first", {{true, 8.0}, {false, 8.2}}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core->SetPatternChoice(vst3::DefaultPatternChoice());
        // Forgets the position the previous case ended on. Otherwise 8.4 following 8.5 from the
        // case before could pass for the host looping back.
        core->State().lastStepPositionValid = false;
        core->State().pendingPatternLaunches[2] = {true, 5, 2, 34, 1};  // pattern 6 of track 3 at step 34
        // Zeroed after the choice has been reset, so that just the pushes made by the ticks are
        // counted.
        SnapshotPushes() = 0;
        const std::size_t undo = UndoSteps();
        for (const auto& [playing, position] : c.ticks) {
            Transport() = {playing, position};
            vst3::UpdateTransportState(*core);
        }
        EXPECT_EQ(core->State().pendingPatternLaunches[2].active, !c.taken);
        EXPECT_EQ(core->CurrentPatternChoice().patternIndex[2], c.taken ? 5 : 0);
        EXPECT_EQ(SnapshotPushes(), c.pushes);
        EXPECT_EQ(UndoSteps(), undo) << "never an undo step";
        if (c.taken) {
            // The choice holds an index from 0 and the scene a pattern number from 1, so index 5
            // is stored as 6.
            EXPECT_EQ(core->Document().sequencerDocument.chordPresets[0].patterns[2], 6);
        }
    }
}

}  // namespace
}  // namespace zelk::test
