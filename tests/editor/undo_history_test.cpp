// The undo history through the editor core's commands: loads and pastes
// undone and redone in order with the engine following, the merge window,
// the count and memory limits, and the shared sample images.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/preset_json.h"
#include "tests/editor/editor_fixture.h"
#include "ui/editor/undo_history.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

// Drives the history through the core's own commands. The editor's clock is set by hand, so a test
// decides by the elapsed time whether an edit merges with the one before.
class UndoHistoryTest : public EditorTest {
protected:
    // An edit as the knob dispatch makes it, after the clock moved on.
    void EditLpf(std::int32_t value, double afterMs) {
        // The clock moves before the push, because the push compares the current time with the
        // earlier edit to decide about merging.
        editor.nowMs += afterMs;
        core().Document().samplerDocument.slots[0].filter_lpf = value;
        core().PushSamplerState();
    }
    // A slot's sample replaced by bytes of a new identity.
    void ReplaceSample(int slot, std::size_t bytes, std::uint8_t fill, const std::string& id) {
        // A second between replacements keeps each one a step of its own. The id is given by the
        // caller so that a test can reuse it with different bytes.
        editor.nowMs += 1000;
        SlotRecord& record = core().Document().samplerDocument.slots[static_cast<std::size_t>(slot)];
        record.sample_data.assign(bytes, fill);
        record.sample_id = id;
        core().PushUndoSnapshot();
    }
    const vst3::UndoHistory& history() { return core().History(); }
    std::int32_t Lpf() { return core().Document().samplerDocument.slots[0].filter_lpf; }
    std::vector<std::uint8_t>& SampleOf(int slot) {
        return core().Document().samplerDocument.slots[static_cast<std::size_t>(slot)].sample_data;
    }
    // The master level of the last parameter block the engine was given.
    std::int32_t LastBlockMaster() { return PushedBlocks().empty() ? 9999 : PushedBlocks().back()[1]; }
};

// Builds four states by a file load, a paste and a preset load, then walks back to the first and
// forward again. At each stop the document and the block last sent to the engine have to agree.
TEST_F(UndoHistoryTest, LoadsAndPastesAreUndoneAndRedoneInOrderWithTheEngineFollowing) {
    const std::vector<std::uint8_t> kick = MonoWav(std::vector<std::int16_t>(100, 1000), 32000);
    WriteBytes(scratch.path() / "Kick.wav", AsText(kick));
    PresetRecord kit;
    kit.master_output_db = -6;
    kit.slots[1].sample_data = MonoWav(std::vector<std::int16_t>(64, -2000), 32000);
    kit.slots[1].sample_id = "KIT-SAMPLE";
    WriteBytes(scratch.path() / "Kit.json", PresetToJsonText(kit));

    core().SampleBrowser().LoadSampleFileIntoSlot(scratch.path() / "Kick.wav");
    // A copy, since undo and redo replace the bytes in the slot it comes from. It is taken from
    // the slot and not from the file, so it holds what loading really produced.
    const std::vector<std::uint8_t> loadedKick = SampleOf(0);
    ASSERT_FALSE(loadedKick.empty());
    // The pauses keep the load, the paste and the preset from merging into one step.
    editor.nowMs += 1000;
    vst3::CopySlotToClipboard(core());
    core().SelectSlot(1);
    vst3::PasteSlotFromClipboard(core());
    editor.nowMs += 1000;
    ASSERT_TRUE(vst3::LoadPresetFile(core(), scratch.path() / "Kit.json"));
    const std::vector<std::uint8_t> loadedKit = SampleOf(1);
    // The starting state plus three changes. Copying to the clipboard alters nothing in the
    // document and adds no entry.
    ASSERT_EQ(history().Size(), 4u);
    EXPECT_TRUE(editor.views.undoEnabled);
    EXPECT_FALSE(editor.views.redoEnabled);

    struct Expected {
        const char* what;
        bool slot0HasKick;
        const std::vector<std::uint8_t>* slot1;
        std::int32_t master;
        const char* name;
    };
    const std::vector<std::uint8_t> none;
    const Expected states[] = {
        {"reset", false, &none, 0, "New Preset"},
        {"kick loaded", true, &none, 0, "New Preset"},
        {"kick pasted", true, &loadedKick, 0, "New Preset"},
        {"kit loaded", false, &loadedKit, -6, "Kit"},
    };
    const auto check = [&](const Expected& e) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(SampleOf(0) == loadedKick, e.slot0HasKick);
        EXPECT_EQ(SampleOf(1), *e.slot1);
        EXPECT_EQ(core().Document().samplerDocument.master_output_db, e.master);
        EXPECT_EQ(core().Document().samplerDocument.preset_name, e.name);
        EXPECT_EQ(LastBlockMaster(), e.master);
    };
    // Starts at index 2 because state 3 is the current one; the first undo leads to the state
    // before the kit.
    for (int i = 2; i >= 0; --i) {
        PushedSamples().clear();
        core().Undo();
        check(states[i]);
        // Every slot's sample goes again, since the images changed.
        EXPECT_EQ(PushedSamples().empty(), i == 0) << "no slot holds a sample at the reset";
    }
    EXPECT_FALSE(core().CanUndo());
    EXPECT_FALSE(editor.views.undoEnabled);
    // One undo too many at the oldest entry must leave the document as it is.
    core().Undo();
    check(states[0]);
    for (int i = 1; i <= 3; ++i) {
        core().Redo();
        check(states[i]);
    }
    EXPECT_FALSE(core().CanRedo());
    EXPECT_EQ(history().Size(), 4u);  // restoring recorded nothing
}

// Edits 300 ms apart fall into one entry that keeps the newest value, so 10, 20 and 30 leave the
// start and one step at 30. A gap of 600 ms opens another step.
TEST_F(UndoHistoryTest, EditsWithinTheMergeWindowAreOneStepAndUndoStartsAFreshOne) {
    EditLpf(10, 0);  // the first edit after a reset always opens a step
    EditLpf(20, 300);
    EditLpf(30, 300);
    EXPECT_EQ(history().Size(), 2u);
    EditLpf(40, 600);
    EXPECT_EQ(history().Size(), 3u);

    PushedSamples().clear();
    // Leads back to 30, the last value of the merged step, and not to 10 or 20, which were
    // overwritten inside it.
    core().Undo();
    EXPECT_EQ(Lpf(), 30);
    EXPECT_TRUE(PushedSamples().empty());  // no sample changed
    EXPECT_TRUE(core().CanRedo());
    // Only 100 ms have passed, yet this must not merge: the restored entry would be overwritten
    // and 30 lost. The new entry replaces the undone 40, so the size stays at 3.
    EditLpf(50, 100);  // a step of its own, the redo tail gone
    EXPECT_EQ(history().Size(), 3u);
    EXPECT_FALSE(core().CanRedo());
    core().Undo();
    EXPECT_EQ(Lpf(), 30);

    {
        vst3::UndoSuspendGuard guard(core());
        EditLpf(60, 1000);
    }
    EXPECT_EQ(history().Size(), 3u);
}

// The start and 60 edits make 61 entries, of which the oldest ten go: the start and the values 1
// to 9. The oldest one left holds 10.
TEST_F(UndoHistoryTest, SixtyEditsKeepTheNewestFiftyOne) {
    for (int i = 1; i <= 60; ++i) EditLpf(i, 1000);
    EXPECT_EQ(history().Size(), vst3::kUndoMaxEntries);
    EXPECT_EQ(history().Index(), vst3::kUndoMaxEntries - 1);
    // More undos than there are steps, so the walk surely ends at the oldest entry; the surplus
    // ones do nothing.
    for (int i = 0; i < 60; ++i) core().Undo();
    EXPECT_EQ(Lpf(), 10);
}

// Input mode, input level and monitor level belong to the live document and are not rolled back.
// They are changed here after the last snapshot, so both entries still hold the earlier values; a
// plain restore would bring those back on undo and on redo.
TEST_F(UndoHistoryTest, UndoKeepsTheRecordingInputAndNeverTheOtherWay) {
    EditLpf(10, 0);
    PresetRecord& preset = core().Document().samplerDocument;
    preset.rec_input_mode = 1;
    preset.rec_input_level = 77;
    preset.rec_monitor_level = 33;
    core().Undo();
    EXPECT_EQ(Lpf(), PresetRecord{}.slots[0].filter_lpf);
    EXPECT_EQ(preset.rec_input_mode, 1);
    EXPECT_EQ(preset.rec_input_level, 77);
    EXPECT_EQ(preset.rec_monitor_level, 33);
    core().Redo();
    EXPECT_EQ(preset.rec_input_level, 77);
}

// Entries hold shared pointers to sample bytes, so knob edits add no further copy. The memory
// count covers images that the live document no longer uses, each once however many entries point
// to it.
TEST_F(UndoHistoryTest, UnchangedSamplesShareOneImageAndEachCountsOnce) {
    ReplaceSample(0, 1000, 1, "A");
    for (int i = 0; i < 5; ++i) EditLpf(i, 1000);
    // The live document's image is no cost of the history.
    EXPECT_EQ(history().MemoryBytes(), 0u);
    const vst3::SampleImage first = history().Entry(1).images[0];
    // Starts at 1 because entry 0 is the state before the sample was loaded. Equal pointers, not
    // just equal bytes, show that the image is shared.
    for (std::size_t i = 1; i < history().Size(); ++i) EXPECT_EQ(history().Entry(i).images[0], first);
    ReplaceSample(0, 2000, 2, "B");
    // Sample "B" is live now, so only the 1000 bytes of "A" are held by the history alone.
    EXPECT_EQ(history().MemoryBytes(), 1000u);
    // Same identity and length but other bytes: still a new image.
    ReplaceSample(0, 2000, 3, "B");
    // 1000 bytes of "A" plus the first 2000 of "B". Had id and length alone decided, the second
    // "B" would have reused the old image and undo could not bring its bytes back.
    EXPECT_EQ(history().MemoryBytes(), 3000u);
    core().Undo();
    EXPECT_EQ(SampleOf(0), std::vector<std::uint8_t>(2000, 2));
    // The preset inside an entry carries no sample bytes; they live in the entry's images, or each
    // entry would hold a full copy again.
    EXPECT_EQ(history().Entry(history().Size() - 1).preset.slots[0].sample_data.size(), 0u);
}

// Ten images are loaded one after another. Number 9 is live, and numbers 4 to 8 take 30 million
// bytes; number 3 would raise that to 36 million, so it goes with its entry. Six entries remain.
TEST_F(UndoHistoryTest, ImagesOnlyTheHistoryHoldsStayWithinThirtyTwoMillionBytes) {
    constexpr std::size_t kSix = 6'000'000;
    for (int i = 0; i < 10; ++i) ReplaceSample(0, kSix, static_cast<std::uint8_t>(i), "ID" + std::to_string(i));
    // Five older images of 6 MB fit, a sixth would not; the live one is free.
    EXPECT_EQ(history().MemoryBytes(), 5 * kSix);
    EXPECT_EQ(history().Size(), 6u);
    EXPECT_EQ(history().Index(), 5u);
    // The walk back ends at the oldest entry kept, whose image was filled with 4.
    for (int i = 0; i < 10; ++i) core().Undo();
    EXPECT_EQ(SampleOf(0), std::vector<std::uint8_t>(kSix, 4));
    // The current entry stays however large it is.
    ReplaceSample(1, 33'000'000, 9, "HUGE");
    // This makes the first large image history-only, and its 33 million bytes exceed the limit by
    // themselves. Every older entry is dropped and just the current one is left.
    ReplaceSample(1, 33'000'000, 8, "HUGER");
    EXPECT_EQ(history().Index(), 0u);
    EXPECT_EQ(history().Size(), 1u);
}

TEST_F(UndoHistoryTest, ADeletedSampleLivesOnlyAsLongAsTheHistoryHoldsIt) {
    ReplaceSample(2, 5000, 7, "GONE");
    // A weak pointer watches the image without keeping it alive, so it expires exactly when the
    // last real holder lets go.
    std::weak_ptr<const std::vector<std::uint8_t>> image = history().Entry(history().Index()).images[2];
    ASSERT_FALSE(image.expired());
    // With the slot empty, the earlier entry is the image's only holder, and its 5000 bytes now
    // count as the history's cost.
    ReplaceSample(2, 0, 0, "");  // the sample deleted
    EXPECT_FALSE(image.expired());
    EXPECT_EQ(history().MemoryBytes(), 5000u);
    // A reset drops the older entries and with them the last hold on the image.
    core().ResetUndoHistory();
    EXPECT_TRUE(image.expired());

    ReplaceSample(2, 5000, 7, "GONE AGAIN");
    image = history().Entry(history().Index()).images[2];
    ReplaceSample(2, 0, 0, "");
    // The start, the load, the deletion and 60 edits make 63 entries. Trimming to 51 removes the
    // oldest twelve, among them the one with the image.
    for (int i = 0; i < 60; ++i) EditLpf(i, 1000);
    EXPECT_TRUE(image.expired());  // trimmed away with its entry
}

// Asking alone changes nothing; the history goes only when the dialog is confirmed. The document
// then still holds sample "B" as the single entry left, and the views are told once.
TEST_F(UndoHistoryTest, DeletingTheHistoryAsksFirstAndKeepsTheCurrentDocument) {
    ReplaceSample(0, 4000, 1, "A");
    ReplaceSample(0, 4000, 2, "B");
    EXPECT_EQ(history().MemoryBytes(), 4000u);
    core().AskToDeleteUndoHistory();
    EXPECT_EQ(editor.messages.confirmTitle, "Undo history");
    EXPECT_EQ(editor.messages.confirmMessage, "Delete undo / redo history ?");
    EXPECT_EQ(editor.messages.confirmLabelText, "Delete");
    EXPECT_EQ(history().Size(), 3u);  // nothing before the answer
    const int syncs = editor.views.waveformSyncs;
    editor.messages.Confirm();
    EXPECT_EQ(history().Size(), 1u);
    EXPECT_EQ(history().MemoryBytes(), 0u);
    EXPECT_EQ(SampleOf(0), std::vector<std::uint8_t>(4000, 2));
    EXPECT_FALSE(editor.views.undoEnabled);
    EXPECT_FALSE(editor.views.redoEnabled);
    EXPECT_EQ(editor.views.waveformSyncs, syncs + 1);
}

// Units are decimal and chosen by the byte count before rounding, so 999'999 reads "1000 KB" and
// not "1.0 MB". The level also goes by bytes and not by the label: two counts both read "16.0 MB",
// but only the one that reaches 16'000'000 is level 1. The steps lie at half and at nine tenths of
// the 32 million byte limit.
TEST(UndoMemory, LabelsAndLevels) {
    struct Case {
        std::uint64_t bytes;
        const char* label;
        int level;
    } const cases[] = {
        {0, "undo/redo 0 KB", 0},
        {999'999, "undo/redo 1000 KB", 0},
        {1'000'000, "undo/redo 1.0 MB", 0},
        {15'999'999, "undo/redo 16.0 MB", 0},
        {16'000'000, "undo/redo 16.0 MB", 1},
        {28'799'999, "undo/redo 28.8 MB", 1},
        {28'800'000, "undo/redo 28.8 MB", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(vst3::FormatUndoMemoryLabel(c.bytes), c.label);
        EXPECT_EQ(vst3::UndoMemoryLevel(c.bytes), c.level);
    }
}

}  // namespace
}  // namespace zelk::test
