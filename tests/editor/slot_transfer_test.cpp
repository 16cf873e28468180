/*
 * Exercises two ways a sampler slot leaves an editor: exported as a WAV through a file chooser,
 * and copied as JSON through a clipboard file that another editor can paste from. The pure helpers
 * for resampling, gain and range copying are checked first, on plain vectors. The export tests
 * then run the dialog commands against a chooser with a canned answer and read the written file
 * back. The clipboard tests pair a source editor with a second one and compare what the paste
 * takes over with what the target keeps. Both groups also force failing writes and expect the
 * earlier file to survive.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "document/json_text.h"
#include "document/sequencer_json_writer.h"
#include "library/sample_export.h"
#include "library/slot_clipboard.h"
#include "tests/document/sequencer_fixture.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/platform_skips.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

// Rates above 0 and below 44100 are raised to 44100, while 0, 44100 and 48000 pass through. 100
// samples at 32000 Hz give 100 * 44100 / 32000 = 137.8, so 138 come out. Gain is a factor of
// 10^(dB/20): +6 dB turns 1000 into 1995 and -12 dB into 251. +12 dB takes 20000 to about 79600,
// which has to stop at 32767 and not wrap around.
TEST(PrepareExportSamples, RateAndGainCases) {
    struct Case {
        const char* what;
        std::size_t count;
        std::int16_t value;
        std::int32_t rate;
        std::int32_t gain;
        std::size_t expectedCount;
        std::int32_t expectedRate;
        std::int16_t expectedValue;
    } const cases[] = {
        {"32 kHz second", 32000, 1000, 32000, 0, 44100, 44100, 1000},
        {"48 kHz stays", 4800, 1000, 48000, 0, 4800, 48000, 1000},
        {"44.1 kHz stays", 441, 1000, 44100, 0, 441, 44100, 1000},
        {"rate 0 stays", 100, 1000, 0, 0, 100, 0, 1000},
        {"100 samples at 32 kHz", 100, 7, 32000, 0, 138, 44100, 7},
        {"+12 dB clamps high", 10, 20000, 48000, 12, 10, 48000, 32767},
        {"+12 dB clamps low", 10, -20000, 48000, 12, 10, 48000, -32768},
        {"+6 dB", 10, 1000, 48000, 6, 10, 48000, 1995},
        {"-12 dB", 10, 1000, 48000, -12, 10, 48000, 251},
        // 4.4 billion samples would not fit a WAV file: the rate stays.
        {"1 Hz keeps its rate", 100000, 5, 1, 0, 100000, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A constant input makes the expected value independent of the resampling, so the last
        // output sample shows the gain alone.
        const std::vector<std::int16_t> input(c.count, c.value);
        const Int16Sample out = PrepareExportSamples(input, c.rate, c.gain);
        EXPECT_EQ(out.samples.size(), c.expectedCount);
        EXPECT_EQ(out.sampleRate, c.expectedRate);
        EXPECT_EQ(out.samples.back(), c.expectedValue);
    }
    // One sample at 1 Hz lasts a second, hence 44100 samples. 100000 of them would need 4.41
    // billion, and that count has to come back unwrapped, or the comparison with the WAV limit
    // would let it through.
    EXPECT_EQ(UpsampledCount(1, 1), 44100u);
    EXPECT_GT(UpsampledCount(100000, 1), kMaxWav16Samples);
}

// At 22050 Hz each input sample is used twice: output i reads input i / 2 rounded down, so output
// 3 reads input 1, which is 100. Linear interpolation would have put 50 at output 1.
TEST(PrepareExportSamples, NearestEarlierSampleNoInterpolation) {
    const std::vector<std::int16_t> ramp = {0, 100, 200, 300};
    const Int16Sample out = PrepareExportSamples(ramp, 22050, 0);
    EXPECT_EQ(out.samples, (std::vector<std::int16_t>{0, 0, 100, 100, 200, 200, 300, 300}));
    // The end is exclusive: 1 to 3 takes the samples at 1 and 2.
    EXPECT_EQ(CopySampleRange(ramp, 1, 3), (std::vector<std::int16_t>{100, 200}));
    EXPECT_EQ(CopySampleRange(ramp, -5, 99), ramp);
    // A start past the end together with a smaller end still yields one sample, the last, so a
    // selection on a non-empty sample is never empty.
    EXPECT_EQ(CopySampleRange(ramp, 9, 2), (std::vector<std::int16_t>{300}));
    EXPECT_TRUE(CopySampleRange({}, 0, 1).empty());
}

// Selects slot index 2 and gives it one second of sound at 32 kHz with a selection of samples 100
// to 200. The chooser answers with the target path unless a test changes the answer.
class SampleExportTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        core().SelectSlot(2);
        SlotRecord& slot = core().SelectedSlotRecord();
        std::vector<std::int16_t> samples(32000);
        // For the first 1000 samples the value equals the index, so the first exported value tells
        // where the export began.
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 1000);
        slot.sample_data = MonoWav(samples, 32000);
        slot.sample_length_smpl = 32000;
        slot.sample_start_smpl = 100;
        slot.sample_end_smpl = 200;
        target = scratch.path() / "out.wav";
        editor.chooser.answer = target.string();
    }
    // Reads the exported file back through the WAV parser. The result is empty when the bytes do
    // not parse as 16-bit mono, so tests assert it before they look inside.
    std::optional<Int16Sample> Written() const {
        const std::string text = ReadText(target);
        return ParseWav16Mono(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    fs::path target;
};

// The slot's start and end of 100 and 200 play no part here: all 32000 samples go out and become
// 44100. With no display name set, the suggested name counts slots from 1, so index 2 becomes
// "slot 3.wav".
TEST_F(SampleExportTest, TheWholeSampleExportsAt44100HzUnderTheDefaultName) {
    vst3::RunSaveSlotSampleAsWavDialog(core());
    ASSERT_EQ(editor.chooser.requests.size(), 1u);
    const vst3::FileChooserRequest& request = editor.chooser.requests[0];
    EXPECT_EQ(request.mode, vst3::FileChooserMode::kSaveFile);
    EXPECT_EQ(request.title, "Save slot sample as WAV");
    EXPECT_EQ(request.defaultFileName, "slot 3.wav");
    EXPECT_EQ(request.fileTypeDescription, "WAV audio");
    EXPECT_EQ(request.fileTypeExtension, "wav");
    const std::optional<Int16Sample> written = Written();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->sampleRate, 44100);
    EXPECT_EQ(written->samples.size(), 44100u);

    // A display name takes the place of the numbered default, and the extension is added to it.
    core().SelectedSlotRecord().display_file_name = "Snare";
    vst3::RunSaveSlotSampleAsWavDialog(core());
    EXPECT_EQ(editor.chooser.requests[1].defaultFileName, "Snare.wav");
}

TEST_F(SampleExportTest, TheSelectionExportsItsRangeAndStopsTheAudition) {
    core().RestartAudition();
    ASSERT_TRUE(core().AuditionActive());
    vst3::RunSaveSelectionAsWavDialog(core());
    EXPECT_FALSE(core().AuditionActive());
    ASSERT_EQ(editor.chooser.requests.size(), 1u);
    EXPECT_EQ(editor.chooser.requests[0].title, "Save selection as WAV");
    const std::optional<Int16Sample> written = Written();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->samples.size(), 138u);  // 100 samples at 32 kHz
    // The ramp holds 100 at index 100, which proves that the export starts at the selection's
    // start and not at the sample's.
    EXPECT_EQ(written->samples.front(), 100);
}

// Runs through the ways an export can end without a new file. The steps share one editor, so each
// sets the chooser's answer or the slot before it calls the command.
TEST_F(SampleExportTest, NothingIsWrittenWithoutAChoiceASampleOrAWritableTarget) {
    ZELK_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    // An empty answer stands for a dialog the user cancelled.
    editor.chooser.answer = std::nullopt;
    vst3::RunSaveSlotSampleAsWavDialog(core());
    vst3::RunSaveSelectionAsWavDialog(core());
    EXPECT_FALSE(fs::exists(target));

    // A target whose folder is a regular file: no write, no trace.
    WriteBytes(scratch.path() / "file", "x");
    editor.chooser.answer = (scratch.path() / "file" / "out.wav").string();
    vst3::RunSaveSlotSampleAsWavDialog(core());
    EXPECT_EQ(ReadText(scratch.path() / "file"), "x");

    // A failed replacement keeps what the user had.
    WriteBytes(target, "old");
    editor.chooser.answer = target.string();
    {
        // The limit makes the write fail partway. The block keeps it to this one export, so the
        // later steps can write again.
        const test::FileSizeLimit diskFull(1);
        vst3::RunSaveSlotSampleAsWavDialog(core());
    }
    EXPECT_EQ(ReadText(target), "old");

    // A relative answer is refused; the working folder is a scratch one here.
    const fs::path working = fs::current_path();
    fs::create_directories(scratch.path() / "cwd");
    fs::current_path(scratch.path() / "cwd");
    editor.chooser.answer = "relative.wav";
    vst3::RunSaveSlotSampleAsWavDialog(core());
    fs::current_path(working);
    EXPECT_TRUE(NamesIn(scratch.path() / "cwd").empty());

    // Earlier steps have already opened the chooser several times, so the count is compared with
    // its value just before. A slot without sample bytes must not open a dialog at all.
    const std::size_t asked = editor.chooser.requests.size();
    core().SelectedSlotRecord().sample_data.clear();
    vst3::RunSaveSlotSampleAsWavDialog(core());
    EXPECT_EQ(editor.chooser.requests.size(), asked);
}

// The stored bytes begin like a WAV but do not parse as one. A selection needs decoded samples to
// cut from, so that command gives up before it asks for a file. The whole-slot command can still
// hand out the seven bytes unchanged, without resampling or gain.
TEST_F(SampleExportTest, BytesThatAreNoMonoWavGoOutAsStoredOrNotAtAll) {
    core().SelectedSlotRecord().sample_data = {'R', 'I', 'F', 'F', 1, 2, 3};
    vst3::RunSaveSelectionAsWavDialog(core());
    EXPECT_TRUE(editor.chooser.requests.empty());
    vst3::RunSaveSlotSampleAsWavDialog(core());
    // The explicit length of 7 compares the raw bytes without relying on a terminator.
    EXPECT_EQ(ReadText(target), std::string("RIFF\x01\x02\x03", 7));
}

// Two editors on two engines share the user's clipboard file.
class SlotClipboardTest : public EditorTest {
protected:
    // Fills slot 0 of the source editor with values that can be told apart from a target's.
    // Channel 1 and key 60 are there to show that a paste does not carry them over.
    void SetUp() override {
        EditorTest::SetUp();
        SlotRecord& slot = core().Document().samplerDocument.slots[0];
        slot.sample_data = MonoWav({1, 2, 3, 4}, 32000);
        slot.sample_id = "SOURCE-ID";
        slot.sample_length_smpl = 4;
        slot.sample_end_smpl = 4;
        slot.display_file_name = "Clap";
        slot.source_file_name = "Clap.wav";
        slot.filter_lpf = 33;
        slot.channel = 1;
        slot.key = 60;
    }
    // Tracks and two scenes; the source's track 0 plays pattern 2 in scene 0.
    static void AttachSequencer(vst3::EditorCore& core, int tracks, std::optional<std::int32_t> scene0) {
        SequencerDocument& sequencer = core.Document().sequencerDocument;
        sequencer = SequencerDocument{};
        for (int i = 0; i < tracks; ++i) sequencer.tracks.push_back(MakeFullTrack(i));
        sequencer.chordPresets.resize(2);
        sequencer.chordPresets[0].patterns[0] = scene0;
        // Entry 2 belongs to the third track. In a target with three tracks it is an existing
        // choice that a paste onto that track has to clear; in a source with fewer tracks it must
        // not leak into the copy.
        sequencer.chordPresets[1].patterns[2] = 1;
        sequencer.current_scene_index = 0;
        core.Document().sequencerAttached = true;
    }
    // Writes the clipboard file directly, so a test can offer contents that the copy command would
    // not produce, and then pastes into the given editor.
    void Paste(EditorUnderTest& other, std::string_view text) {
        WriteBytes(userData.UserData() / "SlotClipboard" / "slot.json", text);
        vst3::PasteSlotFromClipboard(*other.core);
    }
};

// Source slot 0 with track 0 goes to slot 2 with track 2 of another editor. Sound settings,
// sample, names and patterns move across; channel, key, mute, solo, track id and track name stay
// with the target.
TEST_F(SlotClipboardTest, CopyInOneEnginePasteInAnother) {
    AttachSequencer(core(), 1, 2);
    // Two patterns make the copied count recognisable and give the scene's choice of pattern 2
    // something to point at.
    core().Document().sequencerDocument.tracks[0].patterns.resize(2);
    EXPECT_FALSE(SlotClipboardExists());
    vst3::CopySlotToClipboard(core());
    EXPECT_TRUE(SlotClipboardExists());
    EXPECT_EQ(editor.messages.statusName, "COPY SLOT");
    EXPECT_EQ(editor.messages.statusValue, "1");

    EditorUnderTest other;
    AttachSequencer(*other.core, 3, std::nullopt);
    other.core->SelectSlot(2);
    SlotRecord& target = other.core->Document().samplerDocument.slots[2];
    target.channel = 9;
    target.key = 70;
    target.mute = true;
    target.solo = true;
    // Copied by value before the paste, since the paste rewrites the track it is read from.
    const std::string targetTrackId = other.core->Document().sequencerDocument.tracks[2].id;
    vst3::PasteSlotFromClipboard(*other.core);

    const SlotRecord& pasted = other.core->Document().samplerDocument.slots[2];
    EXPECT_EQ(pasted.sample_data, core().Document().samplerDocument.slots[0].sample_data);
    EXPECT_EQ(pasted.display_file_name, "Clap");
    EXPECT_EQ(pasted.source_file_name, "Clap.wav");
    EXPECT_EQ(pasted.filter_lpf, 33);
    EXPECT_EQ(pasted.sample_length_smpl, 4);
    EXPECT_EQ(pasted.channel, 9);
    EXPECT_EQ(pasted.key, 70);
    EXPECT_TRUE(pasted.mute);
    EXPECT_TRUE(pasted.solo);
    // The pasted slot gets a new identity of 36 characters and does not reuse the source's, so the
    // two slots' samples can be told apart by id.
    EXPECT_EQ(pasted.sample_id.size(), 36u);
    EXPECT_NE(pasted.sample_id, "SOURCE-ID");
    // One push, to the target's engine: the copy sends nothing, and the paste does not touch the
    // source's engine.
    ASSERT_EQ(PushedSamples().size(), 1u);
    EXPECT_EQ(PushedSamples()[0].engine, other.engine.get());
    EXPECT_EQ(PushedSamples()[0].slot, 2);
    EXPECT_EQ(other.messages.statusName, "PASTE SLOT");
    EXPECT_EQ(other.messages.statusValue, "3");
    EXPECT_EQ(other.views.waveformSyncs, 1);

    const SequencerDocument& sequencer = other.core->Document().sequencerDocument;
    EXPECT_EQ(sequencer.tracks[2].patterns.size(), 2u);
    EXPECT_EQ(sequencer.tracks[2].id, targetTrackId);
    EXPECT_EQ(sequencer.tracks[2].name, MakeFullTrack(2).name);
    EXPECT_EQ(sequencer.chordPresets[0].patterns[2], 2);
    EXPECT_EQ(sequencer.chordPresets[1].patterns[2], std::nullopt);  // null clears the choice
    // Scenes count patterns from 1 and the current choice counts from 0, so pattern 2 appears here
    // as index 1.
    EXPECT_EQ(other.core->CurrentPatternChoice().patternIndex[2], 1);
}

// The track part depends on the attached sequencer. Its scene list has one entry per scene for the
// copied track: scene 0 holds 2 and scene 1 has no choice, hence "[2,null]".
TEST_F(SlotClipboardTest, TheFileHoldsTheTrackOnlyWhileTheSequencerIsAttached) {
    vst3::CopySlotToClipboard(core());
    const fs::path path = userData.UserData() / "SlotClipboard" / "slot.json";
    std::optional<nlohmann::json> file = ParseJsonObject(ReadText(path));
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->contains("steps_track"));
    EXPECT_EQ((*file)["format_version"], 1);
    EXPECT_EQ(ReadText(path).find('\n'), std::string::npos);

    AttachSequencer(core(), 2, 2);
    vst3::CopySlotToClipboard(core());
    file = ParseJsonObject(ReadText(path));
    ASSERT_TRUE(file && file->contains("steps_track"));
    EXPECT_EQ(DumpJson((*file)["steps_track"]["scene_patterns"]), "[2,null]");
    EXPECT_EQ((*file)["steps_track"]["version"], 1);
}

// Each text is pasted into an editor whose low-pass value is 100 and whose scene 0 plays pattern
// 4. An unchanged 4 therefore means that the track was left alone, and an empty choice that the
// track part was applied.
TEST_F(SlotClipboardTest, VersionsBareSlotsAndPatternNumbers) {
    struct Case {
        const char* what;
        std::string text;
        const char* alert;  // nothing pasted when set
        std::int32_t lpfAfter;
        std::optional<std::int32_t> scene0Choice;
    } const cases[] = {
        {"newer format", R"({"format_version":2,"slot":{"filter_lpf":5}})",
         "This slot was copied by a newer version of Zelk Sample.", 100, 4},
        {"huge format", R"({"format_version":18446744073709551615,"slot":{"filter_lpf":5}})",
         "This slot was copied by a newer version of Zelk Sample.", 100, 4},
        {"float format counts as 1", R"({"format_version":2.0,"slot":{"filter_lpf":5}})", nullptr, 5, 4},
        {"text format counts as 1", R"({"format_version":"2","slot":{"filter_lpf":5}})", nullptr, 5, 4},
        {"bare slot", R"({"filter_lpf":7})", nullptr, 7, 4},
        {"not json", "slot", "The slot clipboard is empty.", 100, 4},
        {"not an object", "[1]", "The slot clipboard is empty.", 100, 4},
        {"newer track part", R"({"slot":{"filter_lpf":8},"steps_track":{"version":2,"track":{},"scene_patterns":[1]}})",
         nullptr, 8, 4},
        {"numbers outside 1..8 choose nothing",
         R"({"slot":{},"steps_track":{"track":)" + DumpJson(TrackToJson(MakeFullTrack(0))) +
             R"(,"scene_patterns":[9,3]}})",
         nullptr, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh editor for each case starts with no alerts and a history of one entry, which the
        // checks below count on.
        EditorUnderTest other;
        AttachSequencer(*other.core, 1, 4);
        Paste(other, c.text);
        if (c.alert != nullptr) {
            ASSERT_EQ(other.messages.alerts.size(), 1u);
            EXPECT_EQ(other.messages.alerts[0].title, "Paste slot");
            EXPECT_EQ(other.messages.alerts[0].message, c.alert);
            // A refused paste records no undo step; the single entry is the starting state.
            EXPECT_EQ(other.core->History().Size(), 1u);
        } else {
            EXPECT_TRUE(other.messages.alerts.empty());
        }
        EXPECT_EQ(other.core->Document().samplerDocument.slots[0].filter_lpf, c.lpfAfter);
        EXPECT_EQ(other.core->Document().sequencerDocument.chordPresets[0].patterns[0], c.scene0Choice);
    }
}

TEST_F(SlotClipboardTest, AMissingFileAndAFailedCopy) {
    ZELK_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    vst3::PasteSlotFromClipboard(core());
    ASSERT_EQ(editor.messages.alerts.size(), 1u);
    EXPECT_EQ(editor.messages.alerts[0].message, "The slot clipboard is empty.");

    vst3::CopySlotToClipboard(core());
    const fs::path path = userData.UserData() / "SlotClipboard" / "slot.json";
    const std::string before = ReadText(path);
    // Selecting another slot makes the second copy differ from the first, so unchanged file
    // contents prove that the failed write replaced nothing.
    core().SelectSlot(1);
    {
        const test::FileSizeLimit diskFull(1);
        vst3::CopySlotToClipboard(core());
    }
    // The first alert is the paste's from above. The successful copy in between added none.
    ASSERT_EQ(editor.messages.alerts.size(), 2u);
    EXPECT_EQ(editor.messages.alerts[1].title, "Copy slot");
    EXPECT_EQ(editor.messages.alerts[1].message, "Could not write the slot to the clipboard.");
    EXPECT_EQ(ReadText(path), before);
}

}  // namespace
}  // namespace zelk::test
