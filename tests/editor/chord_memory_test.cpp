// The chord memory's commands over a stand-in for the panel: the chord
// opened as four intervals, every change written back with the chord's
// tail, undo steps, and a restore closing the panel.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "document/sequencer_json_writer.h"
#include "document/state_document.h"
#include "tests/editor/sequencer_edit_fixture.h"
#include "ui/editor/chord_memory.h"
#include "ui/editor/editor_timer.h"

namespace zelk::test {
namespace {

using Chord = std::vector<std::int32_t>;
using vst3::ChordIntervals;

// Remembers what the last Open passed in. Hide only clears the open flag, so intervals and colour
// can still be checked on a closed panel.
class FakeChordPanel : public vst3::ChordMemoryView {
public:
    bool IsOpen() const override { return open; }
    void Open(const ChordIntervals& shown, std::int32_t colour) override {
        open = true;
        intervals = shown;
        openColour = colour;
    }
    void Hide() override { open = false; }
    bool open = false;
    ChordIntervals intervals{};
    std::int32_t openColour = -1;
};

class ChordMemoryTest : public SequencerEditTest {
public:
    // The body runs once the base has built the core and the panel member exists, so the pointer
    // handed over refers to a finished object.
    ChordMemoryTest() { core->Services().chordMemory = &panel; }
    Chord& Chord0() { return Track(0).outputChord; }
    FakeChordPanel panel;
};

TEST_F(ChordMemoryTest, ChangesWriteTheNonZeroIntervalsThenTheTail) {
    struct Case {
        const char* name;
        Chord chord;
        ChordIntervals opened;
        ChordIntervals set;
        Chord written;
    };
    // The panel shows the first four entries, padded with zeros; whatever follows is the tail. A
    // write drops the zeros and appends the tail: {1, 2, 3, 4, 5} set to all zeros leaves {5}.
    const Case cases[] = {
        {"two intervals and a third added", {4, 7}, {4, 7, 0, 0}, {4, 7, -5, 0}, {4, 7, -5}},
        {"a zero closes the gap", {4, 7, 11}, {4, 7, 11, 0}, {4, 0, 11, 0}, {4, 11}},
        {"six entries keep the fifth and sixth", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}, {1, 9, 3, 4}, {1, 9, 3, 4, 5, 6}},
        {"all zero leaves only the tail", {1, 2, 3, 4, 5}, {1, 2, 3, 4}, {0, 0, 0, 0}, {5}},
        {"all zero and no tail", {3}, {3, 0, 0, 0}, {0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chord0() = c.chord;
        // Closed by hand, because the command toggles: a panel left open by the previous row would
        // be closed instead of opened.
        panel.open = false;
        StartHere();
        vst3::ToggleChordMemoryPanel(*core);
        ASSERT_TRUE(panel.open);
        EXPECT_EQ(panel.intervals, c.opened);
        Later();
        vst3::SetChordNotes(*core, c.set);
        EXPECT_EQ(Chord0(), c.written);
        ASSERT_TRUE(core->CanUndo());
        core->Undo();
        EXPECT_EQ(Chord0(), c.chord);
        core->Redo();
        EXPECT_EQ(Chord0(), c.written);
    }
}

TEST_F(ChordMemoryTest, OpensInTheTracksColourAndTogglesClosed) {
    Track(0).accent_color = 0x6EA49B;
    vst3::ToggleChordMemoryPanel(*core);
    EXPECT_EQ(panel.openColour, 0x6EA49B);
    const int refreshes = views.sequencerRefreshes;
    vst3::ToggleChordMemoryPanel(*core);
    EXPECT_FALSE(panel.open);
    // Closing through the toggle refreshes the sequencer panel exactly once.
    EXPECT_EQ(views.sequencerRefreshes, refreshes + 1);
    // An accent of 0 counts as no colour, so the panel opens in a fixed default.
    Track(0).accent_color = 0;
    vst3::ToggleChordMemoryPanel(*core);
    EXPECT_EQ(panel.openColour, 0xBCB6A3);
}

TEST_F(ChordMemoryTest, ADragRecordsOneStepPerPauseAndNothingForTheSameChord) {
    Chord0() = {4};
    StartHere();
    vst3::ToggleChordMemoryPanel(*core);
    Later();
    // The changes to 5, 6, 7 and 8 come 100 ms apart and merge into one undo step, so a single
    // Undo goes back to {4}.
    for (std::int32_t v = 5; v <= 8; ++v) {
        nowMs += 100.0;  // within the merge window of the last change
        vst3::SetChordNotes(*core, {v, 0, 0, 0});
    }
    // Setting the chord it already has must not record a step; CanUndo being false after one Undo
    // proves this together with the merging.
    vst3::SetChordNotes(*core, {8, 0, 0, 0});
    EXPECT_EQ(Chord0(), (Chord{8}));
    core->Undo();
    EXPECT_EQ(Chord0(), (Chord{4}));
    EXPECT_FALSE(core->CanUndo());
}

TEST_F(ChordMemoryTest, WithoutADocumentNothingOpensOrChanges) {
    core->Document().sequencerAttached = false;
    vst3::ToggleChordMemoryPanel(*core);
    EXPECT_FALSE(panel.open);
    vst3::SetChordNotes(*core, {1, 2, 3, 4});
    EXPECT_TRUE(Chord0().empty());
    core->Document().sequencerAttached = true;
    // An attached document alone is not enough: with the selection at index 6 the toggle must also
    // do nothing.
    core->State().selectedTrack = 6;
    vst3::ToggleChordMemoryPanel(*core);
    EXPECT_FALSE(panel.open);
}

TEST_F(ChordMemoryTest, ARestoreClosesThePanelSoTheOldChordIsNotWrittenBack) {
    core->OpenDocument();
    Sequencer() = vst3::MakeDefaultSequencerDocument(6);
    // The fifth entry gives the panel a tail of {17}. Were panel and tail to survive the restore,
    // the next change would write 17 into the restored chord.
    Chord0() = {4, 7, 11, 14, 17};
    vst3::ToggleChordMemoryPanel(*core);
    ASSERT_TRUE(panel.open);
    SequencerDocument restored = vst3::MakeDefaultSequencerDocument(6);
    restored.tracks[0].outputChord = {2, 9};
    const std::string text = StateDocumentToJsonText(std::nullopt, SequencerToJsonText(restored), true);
    engine->Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                      static_cast<std::int64_t>(text.size()));
    engine->Documents().RaiseStateCounter();
    vst3::EditorTimer timer(*core);
    // The tick notices the raised counter and pulls the restored document, which also has to close
    // the panel and empty the tail.
    timer.Tick();
    EXPECT_EQ(Chord0(), (Chord{2, 9}));
    EXPECT_FALSE(panel.open);
    EXPECT_TRUE(core->State().chordTail.empty());
    // Opening again reads the restored chord, so nothing of the earlier intervals may show.
    vst3::ToggleChordMemoryPanel(*core);
    EXPECT_EQ(panel.intervals, (ChordIntervals{2, 9, 0, 0}));
    core->CloseDocument();
}

}  // namespace
}  // namespace zelk::test
