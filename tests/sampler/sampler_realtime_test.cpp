/*
 * Counts heap calls and locks while the sampler renders, handles notes and controllers, picks up
 * published data and records, and expects the checked counts to be zero. The two guarded tests
 * render once to warm up, queue or publish their work, and only then create an AllocGuard, so that
 * setting up is not counted. One of them drives the slots singly, the other makes whole mixed
 * renders with a take running and then finishing. The last test needs no sampler: it checks that
 * denormals are flushed inside a scope and kept again after it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/sampler/denormals.h"
#include "tests/sampler/render_fixture.h"
#include "tests/sampler/sampler_fixture.h"
#include "tests/support/alloc_guard.h"

namespace zelk {
namespace {

using test::TestPreset;

// Turns on many features at once so that a render passes through much of the engine. With s % 3
// and s % 2, the six slots cover each pairing of the three loop modes with the two LFO phase
// modes.
PresetRecord BusyPreset() {
    PresetRecord p = TestPreset();
    for (int s = 0; s < 6; ++s) {
        SlotRecord& r = p.slots[s];
        // Must agree with the 9600 frames that both tests load into each slot.
        r.sample_length_smpl = r.sample_end_smpl = 9600;
        r.loop_mode = s % 3;
        r.sample_loop_pm = 300;
        r.loop_crossfade_perc = 20;
        r.filter_hpf = 30;
        r.filter_lpf = 60;
        r.filter_gain = 20;
        r.filter_vel_to_lpf = 40;
        r.filter_lpf_reso = 50;
        r.lfo_depth = 60;
        r.lfo_target = s % 3;
        r.lfo_phase_mode = s % 2;
        r.lfo_delay = 10;
        r.env_attack = 5;
        r.env_release = 10;
        r.output_spread = 30;
        r.random_start_perc = 20;
        r.voice_mode = s == 0 ? 1 : 0;
        r.portamento_time = 40;
    }
    return p;
}

TEST(SamplerRealtime, RendersAndNoteEventsNeitherAllocateNorLock) {
    test::SamplerHarness h;
    // The cell holds 1 through the rounds and drops to 0 before the last render, so that change is
    // also handled under the guard.
    h.sampler.TransportCell().store(1);
    PresetRecord p = BusyPreset();
    h.Apply(p);
    std::vector<float> sample(9600);
    for (int i = 0; i < 9600; ++i) sample[i] = std::sin(i * 0.05f);
    for (int s = 0; s < 6; ++s) h.Load(s, sample);
    MidiMappings m{};
    // Controllers 74 and 75 are tied to two slot parameters here, so the messages sent in the
    // rounds below change mapped parameters.
    m[static_cast<int>(SlotParam::kLpf)] = 74;
    m[static_cast<int>(SlotParam::kScene2)] = 75;
    h.MapControllers(m);
    constexpr int kFrames = 512;
    std::vector<float> left(kFrames), right(kFrames);
    auto renderAll = [&](int frames) {
        h.sampler.BeginRender(frames);
        for (int s = 0; s < 6; ++s) h.sampler.RenderSlot(s, left.data(), right.data(), frames);
    };
    renderAll(kFrames);  // first use of every buffer

    // Hand-overs published outside the guard are taken inside it.
    p.slots[3].filter_lpf = 40;
    // Building the block stays outside the guard; only the sampler's own work of taking it over is
    // counted.
    const EngineParamBlock block = BuildEngineParamBlock(p);
    h.sampler.PublishParamBlock(block.data(), kEngineParamBlockSize);
    h.sampler.PublishSlotSample(4, sample.data(), 9600, 44100.0);
    h.sampler.PublishMidiMappings(m.data(), kSlotParamCount);

    // The vectors and messages' inputs are set up before this point, because an allocation made by
    // the test itself would count too.
    test::AllocGuard guard;
    for (int round = 0; round < 4; ++round) {
        for (int c = 0; c < 6; ++c) {
            // Notes 48 to 69 in steps of 3, with velocities from 30 to 114. The loop after the
            // render lets go of only the first four, so 60 to 69 get no note off of their own.
            for (int n = 0; n < 8; ++n) h.sampler.HandleMidi(test::NoteOnMessage(c, 48 + n * 3, 30 + n * 12), true);
            renderAll(64);
            for (int n = 0; n < 4; ++n) h.sampler.HandleMidi(test::NoteOffMessage(c, 48 + n * 3), true);
        }
        // Controller 64 is the sustain pedal. It is down for the full render and lifted after it,
        // so releasing sustained notes is covered as well.
        h.sampler.HandleMidi(test::ControlMessage(1, 64, 127), true);
        // The value moves through 0, 20, 40 and 60, so the mapped parameter really changes from
        // round to round.
        h.sampler.HandleMidi(test::ControlMessage(2, 74, 20 * round), true);
        h.sampler.HandleMidi(test::ControlMessage(2, 75, 100), true);
        h.sampler.HandleMidi(test::BendMessage(3, 0xA0000000u), true);
        h.sampler.SetModulation(4, 5, 30);
        h.sampler.SetSlotParamFromAudio(5, static_cast<int>(SlotParam::kPan), 20);
        h.sampler.StartSlotNote(5, 60, 100, kPadChannel);
        renderAll(kFrames);
        h.sampler.HandleMidi(test::ControlMessage(1, 64, 0), true);
        h.sampler.HandleMidi(test::ControlMessage(0, 123, 0), true);
        h.sampler.HandleMidi(test::ControlMessage(3, 120, 0), true);
        renderAll(kFrames / 2);
    }
    h.sampler.TransportCell().store(0);
    renderAll(kFrames);
    EXPECT_EQ(guard.Allocations(), 0u);
    EXPECT_EQ(guard.Frees(), 0u);
    EXPECT_EQ(guard.Locks(), 0u);
    // These two values come from the hand-overs made before the guard, which proves that they were
    // taken and not just left waiting.
    EXPECT_EQ(h.sampler.Settings().slots[3].filter_lpf, 40);
    EXPECT_EQ(h.sampler.CurrentSample(4).sampleRate, 44100.0);
}

// Whole renders with pads, auditions, notes on every slot, the input
// monitored and a take growing, then finished: nothing allocates.
TEST(SamplerRealtime, FullRendersWithPadsAuditionNotesAndARecordingAllocateNothingEvenToFinishTheTake) {
    test::RenderHarness h;
    PresetRecord p = BusyPreset();
    // Each slot gets its own output, so the later render with fewer buses has slots whose output
    // is not supplied.
    for (int s = 0; s < 6; ++s) p.slots[s].output = s;
    h.Apply(p);
    std::vector<float> sample(9600);
    for (int i = 0; i < 9600; ++i) sample[i] = std::sin(i * 0.05f);
    for (int s = 0; s < 6; ++s) h.Load(s, sample);
    for (int j = 0; j < test::RenderHarness::kMaxFrames; ++j) h.input[j] = 0.3f * std::sin(j * 0.01f);
    h.sampler.SetRecordingInput(1, 60, 40);
    h.sampler.SetBypassIndividualOuts(false);
    h.Render(512);  // first use of every buffer

    // Commands pushed or published outside the guard are taken inside it.
    h.sampler.PushRecordCommand(2, true);
    for (int s = 0; s < 6; ++s) h.sampler.PushPadNote(s, 50 + s, true);
    h.sampler.StartAudition(3, 0, 9600, -3);
    test::AllocGuard guard;
    // Eight rounds of 512 frames and the final 1024 make 5120, too few to end the take or the
    // audition of 9600 frames, as the checks below confirm.
    for (int round = 0; round < 8; ++round) {
        for (int c = 0; c < 6; ++c) h.NoteOn(c, 48 + 3 * round, 90);
        // The block is cut at frame 100 so that the note offs fall inside it, between two partial
        // renders.
        h.RenderRange(0, 100);
        for (int c = 0; c < 6; ++c) h.sampler.HandleMidi(test::NoteOffMessage(c, 48 + 3 * round), true);
        h.RenderRange(100, 412);
    }
    h.Render(1024, 2);  // every slot but those on the main bus into the scratch buffer
    EXPECT_EQ(guard.Allocations(), 0u);
    EXPECT_EQ(guard.Frees(), 0u);
    EXPECT_EQ(guard.Locks(), 0u);
    EXPECT_TRUE(h.sampler.GetRecorder().Active());
    EXPECT_TRUE(h.sampler.Audition().active);
    // 0x3F has the six low bits set, one for each slot.
    EXPECT_EQ(h.sampler.TakeSlotActivity(), 0x3Fu);

    h.sampler.PushRecordCommand(2, false);
    // A second guard counts the finishing render by itself, after the counts of the first have
    // been read.
    test::AllocGuard finishing;
    h.Render(64);
    EXPECT_EQ(finishing.Allocations(), 0u) << "the take fills storage made when it started";
    EXPECT_EQ(h.sampler.TakeRecording(), 2);
    EXPECT_EQ(h.sampler.CurrentSample(2).count, h.sampler.RecordingLength());
}

TEST(SamplerRealtime, DenormalsAreFlushedWhileRendering) {
    // FLT_MIN is the smallest normal float, so half of it is a denormal. Volatile keeps the
    // compiler from working out the products beforehand, which would miss the processor's flush
    // mode.
    volatile float tiny = FLT_MIN;
    {
        // The mode lasts as long as this object, hence the inner braces: the check after them
        // needs the former mode back.
        const ScopedFlushDenormals flush;
        volatile float r = tiny * 0.5f;
        EXPECT_EQ(r, 0.0f);
        volatile double dtiny = DBL_MIN;
        volatile double dr = dtiny * 0.25;
        EXPECT_EQ(dr, 0.0);
    }
    volatile float r = tiny * 0.5f;
    EXPECT_GT(r, 0.0f);  // restored afterwards
}

}  // namespace
}  // namespace zelk
