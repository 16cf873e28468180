// A long random run through the built module: notes, controllers, pitch
// bend, automation, transport moves and block sizes of 1 to 4096, with a
// second thread saving and restoring the state as a host's autosave does.
// Runs for ZELK_SOAK_SECONDS (default 60) and prints its counts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "document/records/slot_params.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/plugin_module.h"
#include "tests/plugin/state_chunk_builder.h"
#include "tests/support/alloc_guard.h"

namespace zelk::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Plays random input through the built module for a set time while a second thread saves and
// restores its state. For each block the main thread moves the transport, queues notes and
// parameter changes, processes under an AllocGuard, then scans the output. Findings are added up
// in SoakCounts and judged after the run, so one bad block does not end it. The main thread alone
// touches the counts and the random generator; the two threads share the plug-in, a stop flag and
// a call counter. A separate test checks that the guard sees the C allocator.
constexpr int kMaxFrames = 4096;

// Text that atof can't read gives 0, so "abc", "0" and "-5" all fall back to 60, while "0.5" gives
// half a second.
double SoakSeconds() {
    const char* text = std::getenv("ZELK_SOAK_SECONDS");
    const double seconds = text ? std::atof(text) : 60.0;
    return seconds > 0.0 ? seconds : 60.0;
}

// Written by the main thread alone, so plain longs do; the calls of the autosave thread have their
// own atomic. Here notes counts note-ons, not note-offs.
struct SoakCounts {
    long blocks = 0, frames = 0, notes = 0, controllers = 0, automation = 0, transportMoves = 0;
    long contextless = 0, allocations = 0, frees = 0, locks = 0, nans = 0, infinities = 0, denormals = 0;
};

// The host's transport: plays, stops, loops back, jumps and changes tempo.
class RandomTransport {
public:
    // Keeps a reference, so the generator must outlive the transport. Sharing it makes one seed
    // fix the moves and the input together.
    explicit RandomTransport(std::mt19937& random) : random_(random) {}
    // Values 0 to 3 out of 200 cause a move, about one block in fifty. A roll of 2 at beat 4 or
    // earlier does nothing, so looping back can't give a negative position.
    void Next(HostedPlugin& plugin, int frames, SoakCounts& counts) {
        ProcessContext& c = plugin.Context();
        const int roll = Uniform(0, 199);
        if (roll == 0) {
            playing_ = !playing_;
            ++counts.transportMoves;
        } else if (roll == 1) {
            beat_ = Uniform(0, 64) * 0.5;  // jump
            ++counts.transportMoves;
        } else if (roll == 2 && beat_ > 4.0) {
            beat_ -= 4.0;  // loop back a bar
            ++counts.transportMoves;
        } else if (roll == 3) {
            tempo_ = 40.0 + Uniform(0, 2000) * 0.1;
            ++counts.transportMoves;
        }
        c.tempo = tempo_;
        c.projectTimeMusic = beat_;
        // Assigned whole, so the playing bit of an earlier block can't linger after a stop.
        c.state = ProcessContext::kTempoValid | ProcessContext::kTimeSigValid | ProcessContext::kProjectTimeMusicValid |
                  (playing_ ? ProcessContext::kPlaying : 0);
        // About one block in fifty goes without a context. The beat still advances below, so the
        // next context carries on from where the music would be.
        plugin.sendContext = Uniform(0, 49) != 0;
        if (!plugin.sendContext) ++counts.contextless;
        // Moved on after the context was filled, which therefore holds the position of the block's
        // first frame. At 48000 Hz and 120 BPM, 2400 frames last 0.05 s and add 0.1 beat.
        if (playing_) beat_ += frames / c.sampleRate * tempo_ / 60.0;
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::mt19937& random_;
    bool playing_ = true;
    double beat_ = 0.0;
    double tempo_ = 120.0;
};

// Needs at least one frame, since offsets are drawn from 0 to frames - 1. The points are drawn
// independently, so a later event can have an earlier offset.
void AddRandomInput(HostedPlugin& plugin, std::mt19937& random, int frames, SoakCounts& counts) {
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int events = uniform(0, 3);
    for (int i = 0; i < events; ++i) {
        const int offset = uniform(0, frames - 1);
        // Seven channels and 16 pitches make 112 pairs, few enough that notes are often struck
        // again while held, and that note-offs both hit and miss.
        const int channel = uniform(0, 6);
        const int pitch = uniform(55, 70);
        if (uniform(0, 1)) {
            // Velocity starts at 1/127, because a note-on with velocity 0 is read as a note-off by
            // MIDI custom.
            plugin.Events().AddNoteOn(offset, channel, pitch, static_cast<float>(uniform(1, 127)) / 127.0f);
            ++counts.notes;
        } else {
            plugin.Events().AddNoteOff(offset, channel, pitch);
        }
    }
    if (uniform(0, 3) == 0) {
        const int channel = uniform(0, 15);
        // A third of the draws go straight to pitch bend; the rest are spread over the indices up
        // to channel pressure.
        const int k = uniform(0, 2) == 0 ? kMidiProxyPitchBend : uniform(0, kMidiProxyChannelPressure);
        plugin.Changes().Add(static_cast<ParamID>(MidiProxyParamId(channel, k)), uniform(0, frames - 1),
                             uniform(0, 1000) * 0.001);
        ++counts.controllers;
    }
    if (uniform(0, 3) == 0) {
        int p = uniform(0, kSlotParamCount - 1);
        // An index that is not published is turned into 0 instead of being drawn again, so
        // parameter 0 comes up more often than the others.
        if (!IsPublishedSlotParam(p)) p = 0;
        plugin.Changes().Add(static_cast<ParamID>(SlotParamId(uniform(0, 5), p)), uniform(0, frames - 1),
                             uniform(0, 1000) * 0.001);
        ++counts.automation;
    }
}

// Counts instead of asserting, so the run goes on and the totals can be printed. Samples past
// frames are not looked at.
void CheckOutputs(const HostedPlugin& plugin, int frames, SoakCounts& counts) {
    for (int bus = 0; bus < 6; ++bus) {
        for (int ch = 0; ch < 2; ++ch) {
            for (int j = 0; j < frames; ++j) {
                const float v = plugin.Out(bus, ch, j);
                counts.nans += std::isnan(v);
                counts.infinities += std::isinf(v);
                // Subnormal values can slow arithmetic badly on many processors. Exact zero is a
                // class of its own, so silence is not counted.
                counts.denormals += std::fpclassify(v) == FP_SUBNORMAL;
            }
        }
    }
}

TEST(SoakTest, RandomPlayWithAutosavesStaysRealTimeSafeAndClean) {
    PluginModule module{BuiltBundlePath()};
    ASSERT_TRUE(module.Loaded()) << module.Error();
    HostedPlugin::Options options;
    options.maxBlock = kMaxFrames;
    HostedPlugin plugin(module.Factory(), options);
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    PresetRecord preset = LoopingSlotsPreset({0, 1, 2, 3, 4, 5});
    preset.master_output_db = -9;
    // Gives each slot other settings, so the outputs and filter paths differ: slot 5 gets output
    // 5, cutoff 70, resonance 50, depth 75 and release 55.
    for (int i = 0; i < kSlotCount; ++i) {
        SlotRecord& s = preset.slots[static_cast<std::size_t>(i)];
        s.output = i;
        s.filter_lpf = 20 + 10 * i;
        s.filter_lpf_reso = 10 * i;
        s.lfo_depth = 15 * i;
        s.env_release = 30 + 5 * i;
    }
    const std::vector<std::uint8_t> chunk = StateChunkOf(PresetToJsonText(preset));
    ASSERT_EQ(plugin.SetState(chunk), kResultOk);

    std::atomic<bool> done{false};
    std::atomic<long> stateCalls{0};
    // Captures locals by reference and must be joined before they go. Leaving the test early while
    // it runs, as a failed ASSERT would, destroys a joinable thread and ends the process.
    std::thread autosave([&] {
        int round = 0;
        while (!done.load()) {
            const std::vector<std::uint8_t> saved = plugin.GetState();
            stateCalls.fetch_add(1);
            // Every fourth round restores: rounds 4 and 12 put back what was just saved, rounds 8
            // and 16 the starting chunk, which undoes the automation so far.
            if (++round % 4 == 0) {
                plugin.SetState(round % 8 == 0 ? chunk : saved);
                stateCalls.fetch_add(1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    // Printed before the run, so the random input of a failed or crashed soak can be drawn again.
    // Thread timing and the number of blocks still vary.
    const unsigned seed = std::random_device{}();
    std::printf("soak seed %u\n", seed);
    std::mt19937 random(seed);
    RandomTransport transport(random);
    SoakCounts counts;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(SoakSeconds());
    while (std::chrono::steady_clock::now() < end) {
        // A quarter of the blocks are 64 frames or fewer, sizes an even draw up to 4096 would
        // seldom give. Zero is left out because AddRandomInput can't take it.
        const int frames = std::uniform_int_distribution<int>(0, 3)(random) == 0
                               ? std::uniform_int_distribution<int>(1, 64)(random)
                               : std::uniform_int_distribution<int>(1, kMaxFrames)(random);
        transport.Next(plugin, frames, counts);
        AddRandomInput(plugin, random, frames, counts);
        {
            // Covers Process alone: the queues are filled before it and the outputs read after it.
            // The autosave thread allocates at the same time, so the zeros expected below depend
            // on the guard counting the calling thread alone.
            AllocGuard guard;
            plugin.Process(frames);
            counts.allocations += static_cast<long>(guard.Allocations());
            counts.frees += static_cast<long>(guard.Frees());
            counts.locks += static_cast<long>(guard.Locks());
        }
        CheckOutputs(plugin, frames, counts);
        ++counts.blocks;
        counts.frames += frames;
    }
    done.store(true);
    // Joined before the call counter is read, so the printed number is final.
    autosave.join();

    std::printf(
        "soak: blocks=%ld frames=%ld notes=%ld controllers=%ld automation=%ld transport=%ld "
        "contextless=%ld state_calls=%ld allocations=%ld frees=%ld locks=%ld nan=%ld inf=%ld denormal=%ld\n",
        counts.blocks, counts.frames, counts.notes, counts.controllers, counts.automation, counts.transportMoves,
        counts.contextless, stateCalls.load(), counts.allocations, counts.frees, counts.locks, counts.nans,
        counts.infinities, counts.denormals);
    // Without this the test could pass although the autosave had never run beside the audio.
    EXPECT_GT(stateCalls.load(), 0);
    EXPECT_EQ(counts.allocations, 0);
    EXPECT_EQ(counts.frees, 0);
    if (LockCountingAvailable()) {
        EXPECT_EQ(counts.locks, 0);
    }
    EXPECT_EQ(counts.nans, 0);
    EXPECT_EQ(counts.infinities, 0);
    EXPECT_EQ(counts.denormals, 0);
}

// The soak's counts rest on the guard seeing the C allocator as well as new.
TEST(SoakTest, TheGuardCountsMallocCallocReallocAndFree) {
    if (!ModuleAllocationsCounted()) GTEST_SKIP() << "the C allocator is counted on Linux only";
    // Called through volatile pointers, so no call is folded away.
    void* (*volatile allocate)(std::size_t) = std::malloc;
    void* (*volatile zeroed)(std::size_t, std::size_t) = std::calloc;
    void* (*volatile resize)(void*, std::size_t) = std::realloc;
    void (*volatile release)(void*) = std::free;
    void* a = nullptr;
    void* b = nullptr;
    {
        // A guard per step starts its counts afresh, so an earlier call can't satisfy a later
        // check.
        AllocGuard guard;
        a = allocate(24);
        EXPECT_GE(guard.Allocations(), 1u) << "malloc";
    }
    {
        AllocGuard guard;
        b = zeroed(3, 8);
        EXPECT_GE(guard.Allocations(), 1u) << "calloc";
    }
    {
        AllocGuard guard;
        // Growing from 24 bytes to 1 MiB asks for real new memory. The result replaces a, since
        // the old pointer is no longer valid.
        a = resize(a, 1 << 20);
        EXPECT_GE(guard.Allocations(), 1u) << "realloc";
    }
    {
        AllocGuard guard;
        release(a);
        release(b);
        EXPECT_GE(guard.Frees(), 2u) << "free";
    }
}

}  // namespace
}  // namespace zelk::test
