// The recorder: input gains, 12-bit quantising, 32 kHz by dropping or
// repeating, commands, the 30-second limit and the finished take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/sampler/render_fixture.h"

namespace zelk {
namespace {

using test::RenderHarness;

// The law is linear in decibels in two pieces: from level 1 to 50 it climbs 48 dB in 49 steps,
// from 50 to 100 it climbs 12 dB in 50 steps. Level 25 gives -48 + 24 * 0.9796, about -24.49 dB,
// level 75 gives 6 dB, and higher levels stay at 12 dB.
TEST(RecordLaws, InputGainFromLevel) {
    struct Case {
        int level;
        double db;
    };
    for (const Case& c : {Case{1, -48.0}, Case{50, 0.0}, Case{100, 12.0}, Case{150, 12.0}, Case{75, 6.0},
                          Case{25, -48.0 + 24 * 0.04897959 * 20}}) {
        SCOPED_TRACE(c.level);
        EXPECT_NEAR(20.0 * std::log10(InputGainFromLevel(c.level)), c.db, 1e-3);
    }
    // Level 0 and below mean silence rather than a continuation of the slope. A gain of zero has
    // no finite decibel value, so it is compared directly.
    EXPECT_EQ(InputGainFromLevel(0), 0.0f);
    EXPECT_EQ(InputGainFromLevel(-4), 0.0f);
}

TEST(RecordLaws, QuantisingKeepsTwelveBitsShiftedByFour) {
    struct Case {
        float x;
        std::int16_t q;
    };
    // The input is scaled by 2048, rounded, limited to -2048 to 2047 and multiplied by 16. Full
    // scale 1.0 would be 2048, is limited to 2047 and gives 0x7FF0; -0.00073 scales to -1.495,
    // rounds to -1 and gives -16. Exact halves round away from zero, and NaN becomes 0.
    for (const Case& c : {Case{1.0f, 0x7FF0}, Case{-1.0f, -32768}, Case{0.0005f, 16}, Case{-0.00073f, -16},
                          Case{0.0f, 0}, Case{3.0f, 0x7FF0}, Case{-7.0f, -32768}, Case{0.5f / 2048.0f, 16},
                          Case{-0.5f / 2048.0f, -16}, Case{NAN, 0}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(QuantizeRecordSample(c.x), c.q);
    }
}

// The law against lround at and beside every half step, and a block taken
// by the recorder (four lanes and the scalar rest) against the law.
TEST(RecordLaws, QuantisingRoundsAsLroundAndBlocksQuantiseAsTheLaw) {
    std::vector<float> values = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, -0.0f, 2047.5f / 2048.0f, -2048.5f / 2048.0f};
    // The range runs one step past the limits at both ends, so clamping is tested along with
    // rounding.
    for (int i = -2049; i <= 2048; ++i) {
        const float half = (static_cast<float>(i) + 0.5f) / 2048.0f;  // exact: a power-of-two scale
        // The neighbours just above and below each half step catch a rounding that is off by a
        // single float.
        values.insert(values.end(),
                      {half, std::nextafter(half, 2.0f), std::nextafter(half, -2.0f), static_cast<float>(i) / 2048.0f});
    }
    for (const float x : values) {
        // Clamping to 4096 either way keeps infinities and huge values within what lround can
        // return, and cannot alter the result since the final limits are tighter. NaN is handled
        // first, because clamp would pass it through.
        const float s = x * 2048.0f;
        // lround on the double: mingw's lroundf rounds s just inside -0.5 to -1.
        const long expected =
            std::isnan(s)
                ? 0
                : std::clamp(std::lround(static_cast<double>(std::clamp(s, -4096.0f, 4096.0f))), -2048L, 2047L);
        EXPECT_EQ(QuantizeRecordSample(x), expected * 16) << x;
    }
    Recorder recorder;
    recorder.Reserve();
    recorder.Start(0);
    const auto n = static_cast<int>(values.size());  // not a multiple of four or of a piece
    // At the recording rate with a gain of 1 each input gives exactly one sample, so positions in
    // the take match positions in values. A false result means that the take still has room.
    ASSERT_FALSE(recorder.RecordBlock(values.data(), 1.0f, n, kRecordingRate));
    ASSERT_EQ(recorder.Samples().size(), values.size());
    for (int j = 0; j < n; ++j) EXPECT_EQ(recorder.Samples()[j], QuantizeRecordSample(values[j])) << values[j];
}

// Blocks at any rate take what one sample at a time by the drop-or-repeat
// law takes, up to and including the frame that fills the take.
TEST(RecordLaws, BlocksPickAsTheSampleLawUpToAFullTake) {
    // Three of the rates are above 32 kHz and drop samples; 22050 Hz is below it, with a step of
    // about 1.45, and repeats some.
    for (const double rate : {48000.0, 44100.0, 22050.0, 96000.0}) {
        SCOPED_TRACE(rate);
        const double step = kRecordingRate / rate;
        std::vector<std::int16_t> expected;
        // The phase grows by the step for each input, and each whole step it reaches takes that
        // input once. At 48000 Hz it is 0.667 after input 0, which is dropped, and 1.333 after
        // input 1, which is taken and leaves 0.333.
        double phase = 0.0;
        for (int j = 0; expected.size() < static_cast<std::size_t>(kMaxRecordingFrames); ++j) {
            phase += step;
            // The size is checked here too, since one input can yield two samples at 22050 Hz and
            // the take may fill up between them.
            for (; phase >= 1.0 && expected.size() < static_cast<std::size_t>(kMaxRecordingFrames); phase -= 1.0)
                expected.push_back(QuantizeRecordSample(static_cast<float>(j % 4001) / 4000.0f - 0.5f));
        }
        Recorder recorder;
        recorder.Reserve();
        recorder.Start(0);
        std::vector<float> block(1000);
        bool full = false;
        // The phase has to carry over from block to block for this to match. The signal repeats
        // every 4001 samples and not every 1000, so a slip by a whole block would show.
        for (int base = 0; !full; base += 1000) {
            for (int j = 0; j < 1000; ++j) block[j] = static_cast<float>((base + j) % 4001) / 4000.0f - 0.5f;
            // True is returned by the block that fills the take, and what remains of that block
            // must not be added.
            full = recorder.RecordBlock(block.data(), 1.0f, 1000, rate);
        }
        ASSERT_EQ(recorder.Samples().size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), recorder.Samples().begin()));
    }
}

// The helpers take the harness as an argument because the tests run at different rates.
class RecorderTest : public ::testing::Test {
protected:
    // Records frames of a constant input into slot at the harness rate.
    void RecordConstant(RenderHarness& r, int slot, float value, int frames) {
        // Level 50 is a gain of 0 dB, so the constant is recorded at its own value; the last
        // argument of 0 leaves the input unmonitored.
        r.sampler.SetRecordingInput(1, 50, 0);
        for (float& x : r.input) x = value;
        // No stop is pushed here, so the take is still running on return unless it has filled up.
        // The caller stops it or starts another.
        r.sampler.PushRecordCommand(slot, true);
        for (int done = 0; done < frames; done += RenderHarness::kMaxFrames)
            r.Render(std::min(RenderHarness::kMaxFrames, frames - done));
    }
    // TakeRecording must have claimed a take before this; once it is released the length is 0 and
    // the result is empty. The take stays claimed, so it can be read again.
    std::vector<std::int16_t> ClaimedTake(RenderHarness& r) {
        std::vector<std::int16_t> take(static_cast<std::size_t>(r.sampler.RecordingLength()));
        r.sampler.CopyRecording(take.data(), static_cast<int>(take.size()));
        return take;
    }
};

TEST_F(RecorderTest, ATakeOfTheQuantisingFiguresIsInstalledAndOffered) {
    RenderHarness r(32000.0);
    r.sampler.SetRecordingInput(1, 50, 0);
    const float in[] = {1.0f, -1.0f, 0.0005f, -0.00073f, 0.0f};
    // Dividing by the gain of level 50 cancels it, so the recorder quantises the figures listed
    // above.
    for (int j = 0; j < 5; ++j) r.input[j] = in[j] / InputGainFromLevel(50);
    r.sampler.PushRecordCommand(4, true);
    r.Render(5);
    EXPECT_TRUE(r.sampler.GetRecorder().Active());
    r.sampler.PushRecordCommand(3, false);  // another slot: ignored
    // A render of no frames is enough to take the command, and it adds nothing to the take.
    r.Render(0);
    EXPECT_TRUE(r.sampler.GetRecorder().Active());
    r.sampler.PushRecordCommand(4, false);
    r.Render(0);
    EXPECT_FALSE(r.sampler.GetRecorder().Active());

    // Returns the slot of the offered take and claims it, which is what lets its length and
    // samples be read.
    ASSERT_EQ(r.sampler.TakeRecording(), 4);
    EXPECT_EQ(ClaimedTake(r), (std::vector<std::int16_t>{0x7FF0, -32768, 16, -16, 0}));
    const SlotSample& s = r.sampler.CurrentSample(4);
    ASSERT_EQ(s.count, 5);
    EXPECT_EQ(s.sampleRate, 32000.0);
    // The slot plays the quantised take and not the input: 0x7FF0 is 32752, and divided by 32768
    // that is 2047 / 2048.
    EXPECT_FLOAT_EQ(s.samples[0], 2047.0f / 2048.0f);
    EXPECT_FLOAT_EQ(s.samples[1], -1.0f);
    EXPECT_FLOAT_EQ(s.samples[2], 1.0f / 2048.0f);
    // The slot's length and end follow the take, although no preset was applied.
    EXPECT_EQ(r.sampler.Settings().slots[4].sample_length_smpl, 5);
    EXPECT_EQ(r.sampler.Settings().slots[4].sample_end_smpl, 5);

    std::int16_t two[2] = {};
    // A buffer shorter than the take gets as many samples as it holds.
    EXPECT_EQ(r.sampler.CopyRecording(two, 2), 2);
    EXPECT_EQ(r.sampler.CopyRecording(nullptr, 2), 0);
    EXPECT_EQ(r.sampler.CopyRecording(two, 0), 0);
    EXPECT_EQ(r.sampler.TakeRecording(), -1) << "one claimed take at a time";
    // Claiming another take needs this first.
    r.sampler.ReleaseRecording();
    EXPECT_EQ(r.sampler.RecordingLength(), 0);
    EXPECT_EQ(r.sampler.CopyRecording(two, 2), 0);
    EXPECT_EQ(r.sampler.TakeRecording(), -1) << "nothing offered";
}

// A host may hand the input in the buffer of bus 0: the take and the meter
// see the input, not the monitored output written over it.
TEST_F(RecorderTest, AnInputSharingBusZerosBufferIsRecordedAsGiven) {
    constexpr int kFrames = 300;
    RenderHarness apart(48000.0), shared(48000.0);
    for (RenderHarness* r : {&apart, &shared}) {
        r->sampler.SetRecordingInput(1, 70, 40);
        r->sampler.PushRecordCommand(0, true);
    }
    // The same signal goes to one harness through its own input and to the other through the
    // buffer that is also its first output channel.
    for (int j = 0; j < kFrames; ++j) apart.input[j] = shared.channels[0][j] = 0.6f * std::sin(0.05f * j);
    apart.Render(kFrames);
    // Calls the sampler directly, as the shared buffer has to be passed as input and output at
    // once.
    shared.sampler.Render(shared.channels[0].data(), shared.pointers.data(), kSamplerOutputChannels, kFrames);
    EXPECT_EQ(shared.sampler.InputLevel(), apart.sampler.InputLevel());
    for (int j = 0; j < kFrames; ++j) ASSERT_EQ(shared.Out(0, 0, j), apart.Out(0, 0, j)) << j;
    for (RenderHarness* r : {&apart, &shared}) {
        r->sampler.PushRecordCommand(0, false);
        r->Render(0);
        ASSERT_EQ(r->sampler.TakeRecording(), 0);
    }
    const std::vector<std::int16_t> expected = ClaimedTake(apart);
    // 300 frames at 48000 Hz make 300 * 2 / 3 = 200 at 32000 Hz. The check also rules out two
    // empty takes that compare equal.
    EXPECT_NEAR(static_cast<double>(expected.size()), 200.0, 1.0);
    EXPECT_EQ(ClaimedTake(shared), expected);
}

TEST_F(RecorderTest, InputRatesDropOrRepeatSamplesToThirtyTwoKilohertz) {
    struct Case {
        double rate;
        int frames;
        int expected;
    };
    // The step is 32000 over the input rate. At 64000 Hz it is 0.5, so 1001 frames give 500
    // samples and leave half a step over.
    for (const Case& c :
         {Case{16000.0, 1000, 2000}, Case{64000.0, 1001, 500}, Case{48000.0, 48000, 32000}, Case{32000.0, 777, 777}}) {
        SCOPED_TRACE(c.rate);
        RenderHarness r(c.rate);
        r.sampler.SetRecordingInput(1, 50, 0);
        for (int j = 0; j < RenderHarness::kMaxFrames; ++j) r.input[j] = static_cast<float>(j % 7) / 8.0f;
        r.sampler.PushRecordCommand(0, true);
        for (int done = 0; done < c.frames; done += 1000) r.Render(std::min(1000, c.frames - done));
        r.sampler.PushRecordCommand(0, false);
        r.Render(0);
        ASSERT_EQ(r.sampler.TakeRecording(), 0);
        const std::vector<std::int16_t> take = ClaimedTake(r);
        // Steps of 2, 0.5 and 1 are exact in binary, so those counts must match; 2 / 3 is not,
        // which allows one sample of difference.
        EXPECT_NEAR(static_cast<double>(take.size()), c.expected, c.rate == 48000.0 ? 1 : 0);
        if (c.rate == 16000.0) {
            // Each input is taken twice, so samples 0 and 1 come from input 0, samples 2 and 3
            // from input 1. Fourteen samples cover the seven input values once.
            for (int i = 0; i < 14; ++i)
                EXPECT_EQ(take[i], QuantizeRecordSample(InputGainFromLevel(50) * ((i / 2) % 7) / 8.0f)) << i;
        } else if (c.rate == 64000.0) {
            // The phase first reaches a whole step on the second input sample.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(take[i], QuantizeRecordSample(InputGainFromLevel(50) * ((2 * i + 1) % 7) / 8.0f)) << i;
        }
    }
}

TEST_F(RecorderTest, ATakeStopsByItselfAtThirtySecondsAndPlaysAtOnce) {
    RenderHarness r(32000.0);
    // The 5000 extra frames arrive after the take is full and must not lengthen it. No stop
    // command is sent.
    RecordConstant(r, 1, 0.5f, kMaxRecordingFrames + 5000);
    EXPECT_FALSE(r.sampler.GetRecorder().Active());
    EXPECT_EQ(r.sampler.CurrentSample(1).count, kMaxRecordingFrames);
    EXPECT_EQ(Sampler::MaxRecordingFrames(), 960000);
    ASSERT_EQ(r.sampler.TakeRecording(), 1);
    EXPECT_EQ(r.sampler.RecordingLength(), kMaxRecordingFrames);
    // Releasing gives up the claimed take only; the slot keeps its installed sample, as the note
    // below shows.
    r.sampler.ReleaseRecording();

    r.NoteOn(1, 60);  // slot 1 listens on channel 2
    r.Render(16);
    // 0.5 is exactly 1024 steps of 1 / 2048, so quantising loses nothing and the centre gain alone
    // scales it, to about 0.354.
    EXPECT_NEAR(r.Out(0, 0, 15), 0.5f * 0.70710677f, 1e-6);
}

TEST_F(RecorderTest, StartingAnotherSlotFinishesTheRunningTakeFirst) {
    RenderHarness r(32000.0);
    RecordConstant(r, 1, 0.25f, 100);
    r.sampler.PushRecordCommand(2, true);
    // One render finishes slot 1 at 100 frames, installs it and starts slot 2, which receives all
    // 50 of these frames.
    r.Render(50);
    EXPECT_EQ(r.sampler.CurrentSample(1).count, 100);
    EXPECT_EQ(r.sampler.GetRecorder().Target(), 2);
    ASSERT_EQ(r.sampler.TakeRecording(), 1);
    r.sampler.ReleaseRecording();
    r.sampler.PushRecordCommand(2, false);
    r.Render(0);
    EXPECT_EQ(r.sampler.CurrentSample(2).count, 50);
    ASSERT_EQ(r.sampler.TakeRecording(), 2);
}

TEST_F(RecorderTest, AnUnclaimedTakeIsReplacedAndEmptyOrModeOffTakesAreNotOffered) {
    RenderHarness r(64000.0);
    // At 64000 Hz two inputs make one sample: this take has 15 and the next one 30, so the length
    // tells which of them was offered.
    RecordConstant(r, 0, 0.1f, 30);
    RecordConstant(r, 0, 0.1f, 60);  // finishes the first, starts the second
    r.sampler.PushRecordCommand(0, false);
    r.Render(0);
    ASSERT_EQ(r.sampler.TakeRecording(), 0);
    EXPECT_EQ(r.sampler.RecordingLength(), 30) << "the later take";
    r.sampler.ReleaseRecording();

    // Stopped before the phase reached a step: nothing installed or offered.
    r.sampler.PushRecordCommand(3, true);
    // One input brings the phase to 0.5 only, so the take is still empty when it is stopped.
    r.Render(1);
    r.sampler.PushRecordCommand(3, false);
    r.Render(0);
    EXPECT_EQ(r.sampler.TakeRecording(), -1);
    EXPECT_EQ(r.sampler.CurrentSample(3).count, 0);

    // Start commands are lost in mode 0 and for a slot above 5.
    r.sampler.SetRecordingInput(0, 50, 0);
    r.sampler.PushRecordCommand(3, true);
    EXPECT_FALSE(r.sampler.PushRecordCommand(6, true));
    r.Render(64);
    EXPECT_FALSE(r.sampler.GetRecorder().Active());

    // Mode 0 during a take: the take simply receives nothing.
    r.sampler.SetRecordingInput(1, 50, 0);
    r.sampler.PushRecordCommand(3, true);
    r.Render(48);
    r.sampler.SetRecordingInput(0, 50, 0);
    // These 480 frames add nothing, so the length stays at 48 / 2 = 24. The stop below is still
    // obeyed in mode 0, unlike a start.
    r.Render(480);
    r.sampler.PushRecordCommand(3, false);
    r.Render(0);
    ASSERT_EQ(r.sampler.TakeRecording(), 3);
    EXPECT_EQ(r.sampler.RecordingLength(), 24);
}

TEST_F(RecorderTest, OwnOutputRecordsTheMainBusAfterTheMasterGain) {
    RenderHarness r(32000.0);
    PresetRecord preset = test::TestPreset();
    preset.master_output_db = -6;
    preset.slots[0].sample_length_smpl = preset.slots[0].sample_end_smpl = 1000;
    r.Apply(preset);
    r.Load(0, test::Dc(1000, 1.0f));
    // Mode 2 records the sampler's own output; the input is filled with 0.9 so that a mix-up would
    // be seen.
    r.sampler.SetRecordingInput(2, 50, 0);
    for (float& x : r.input) x = 0.9f;  // not recorded
    r.NoteOn(0, 60);
    r.sampler.PushRecordCommand(5, true);
    r.Render(10);
    r.sampler.PushRecordCommand(5, false);
    r.Render(0);
    ASSERT_EQ(r.sampler.TakeRecording(), 5);
    const std::vector<std::int16_t> take = ClaimedTake(r);
    ASSERT_EQ(take.size(), 10u);
    // The slot's sample is constant, so output frame 0 can stand for frame 3 of the take. The
    // value is 0.7071 * 0.501, about 0.354, and the render of no frames left it in the buffer.
    const float y = r.Out(0, 0, 0) * InputGainFromLevel(50);
    EXPECT_EQ(take[3], QuantizeRecordSample(y));
    EXPECT_NEAR(y, 0.70710677 * std::pow(10.0, -0.3), 1e-6);
}

TEST_F(RecorderTest, ActivationStopsTheRecorderWithoutATakeAndFreesOfferedOnes) {
    RenderHarness r(32000.0);
    RecordConstant(r, 0, 0.1f, 10);
    r.sampler.PushRecordCommand(0, false);
    r.Render(0);
    // The take of slot 0 is now finished but unclaimed and the one of slot 1 is running, so the
    // activation meets both states.
    RecordConstant(r, 1, 0.1f, 10);
    r.sampler.Reset();
    r.sampler.Prepare(32000.0);
    EXPECT_FALSE(r.sampler.GetRecorder().Active());
    EXPECT_EQ(r.sampler.TakeRecording(), -1);
    // The running take is dropped and not installed, so slot 1 remains without a sample.
    EXPECT_EQ(r.sampler.CurrentSample(1).count, 0);
    EXPECT_EQ(r.sampler.InputLevel(), -96.0f);
}

}  // namespace
}  // namespace zelk
