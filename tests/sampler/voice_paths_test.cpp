// Every way of rendering the voices gives the same samples: the voices one
// by one, the lane stages on plain arrays and on AVX2 registers, over a
// table of scenarios, voice counts and block sizes; and the one-by-one
// render still gives what it gave before the lanes came (checksums).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sampler/voice_bank.h"
#include "tests/sampler/render_fixture.h"
#include "tests/support/platform_skips.h"

namespace zelk {
namespace {

constexpr int kSampleFrames = 9600;
constexpr int kTotalFrames = 12000;

struct TimedAction {
    int frame;
    std::function<void(test::RenderHarness&)> act;
};

struct Scenario {
    const char* name;
    int voices;
    std::function<void(SlotRecord&, int slot)> setUp;
    std::vector<TimedAction> actions;
};

std::vector<float> TestSample() {
    std::vector<float> s(kSampleFrames);
    for (int i = 0; i < kSampleFrames; ++i) s[i] = 0.6f * std::sin(i * 0.043f) + 0.3f * std::sin(i * 0.291f + 1.0f);
    return s;
}

void Looped(SlotRecord& r, int loopMode, int crossfade) {
    r.sample_length_smpl = r.sample_end_smpl = kSampleFrames;
    r.loop_mode = loopMode;
    r.sample_loop_pm = 250;
    r.loop_crossfade_perc = crossfade;
}

void BothFilters(SlotRecord& r) {
    r.filter_hpf = 30;
    r.filter_hpf_reso = 40;
    r.filter_lpf = 55;
    r.filter_lpf_reso = 60;
    r.filter_vel_to_lpf = 30;
    r.filter_gain = 25;
}

// Voice k plays on slot k % 6, so voice counts fill the slots in turn.
void PlayVoices(test::RenderHarness& h, int voices) {
    for (int k = 0; k < voices; ++k) {
        const int n = k / kSlotCount;
        h.NoteOn(k % kSlotCount, 48 + 5 * n + k % 3, 30 + 15 * n);
    }
}

void ReleaseAll(test::RenderHarness& h, int voices) {
    for (int k = 0; k < voices; ++k) {
        const int n = k / kSlotCount;
        h.sampler.HandleMidi(test::NoteOffMessage(k % kSlotCount, 48 + 5 * n + k % 3), true);
    }
}

void ForSlots(test::RenderHarness& h, const std::function<void(SlotRecord&, int)>& change, PresetRecord& p) {
    for (int s = 0; s < kSlotCount; ++s) change(p.slots[s], s);
    h.Apply(p);
}

std::vector<Scenario> Scenarios() {
    std::vector<Scenario> list;
    list.push_back({"forward loop, crossfade, both filters, drive, LFO on the low-pass",
                    36,
                    [](SlotRecord& r, int s) {
                        Looped(r, 1, 10);
                        BothFilters(r);
                        r.lfo_target = 1;
                        r.lfo_depth = 40;
                        r.lfo_rate = 70;
                        r.lfo_phase_mode = s % 2;
                        r.output_spread = 20;
                    },
                    {}});
    list.push_back({"ping-pong loop, pitch LFO with delay, attack",
                    5,
                    [](SlotRecord& r, int s) {
                        Looped(r, 2, 0);
                        r.filter_lpf = 40;
                        r.lfo_target = 0;
                        r.lfo_depth = 70;
                        r.lfo_rate = 80;
                        r.lfo_delay = 3;
                        r.lfo_phase_mode = s % 2;
                        r.env_attack = 8;
                    },
                    {}});
    list.push_back({"one-shot voices ending inside a block, reversed on odd slots",
                    3,
                    [](SlotRecord& r, int s) {
                        r.sample_length_smpl = kSampleFrames;
                        r.sample_end_smpl = 3000;
                        if (s % 2 == 1) {
                            r.sample_start_pm = 1000;
                            r.sample_end_pm = 0;
                        }
                        r.coarse = 5;
                        BothFilters(r);
                    },
                    {}});
    list.push_back({"reversed forward loop with the slot LFO on the loop point",
                    4,
                    [](SlotRecord& r, int) {
                        r.sample_length_smpl = r.sample_end_smpl = kSampleFrames;
                        r.sample_start_pm = 1000;
                        r.sample_end_pm = 0;
                        r.loop_mode = 1;
                        r.sample_loop_pm = 400;
                        r.loop_crossfade_perc = 20;
                        r.lfo_target = 2;
                        r.lfo_depth = 50;
                        r.lfo_rate = 90;
                        r.lfo_phase_mode = 1;
                        r.filter_hpf = 20;
                    },
                    {}});
    list.push_back({"legato glide on a mono slot",
                    1,
                    [](SlotRecord& r, int) {
                        Looped(r, 1, 5);
                        BothFilters(r);
                        r.voice_mode = 1;
                        r.portamento_time = 50;
                    },
                    {{3000, [](test::RenderHarness& h) { h.NoteOn(0, 67, 100); }},
                     {7000, [](test::RenderHarness& h) { h.NoteOn(0, 43, 90); }}}});
    list.push_back({"both filters swept, switched off and on, drive moved",
                    36,
                    [](SlotRecord& r, int s) {
                        Looped(r, s % 3, 15);
                        BothFilters(r);
                        r.lfo_target = 1;
                        r.lfo_depth = 60;
                        r.lfo_delay = 4;
                        r.lfo_phase_mode = s % 2;
                    },
                    {}});
    list.push_back({"releases, bends and a level change",
                    36,
                    [](SlotRecord& r, int s) {
                        Looped(r, 1 + s % 2, 10);
                        BothFilters(r);
                        r.env_attack = 3;
                        r.env_release = 12;
                        r.output_pan = 20 + 10 * s;
                        r.output_spread = 40;
                    },
                    {{2500, [](test::RenderHarness& h) { h.sampler.HandleMidi(test::BendMessage(0, 12000), true); }},
                     {4000, [](test::RenderHarness& h) { h.sampler.SetModulation(1, 9, -40); }},
                     {6000, [](test::RenderHarness& h) { ReleaseAll(h, 36); }}}});
    list.push_back({"forward loop, crossfade, the slot LFO on the pitch",
                    12,
                    [](SlotRecord& r, int s) {
                        Looped(r, 1, 20);
                        r.filter_lpf = 60;
                        r.lfo_target = 0;
                        r.lfo_depth = 100;
                        r.lfo_rate = 90 + s;
                        r.lfo_phase_mode = 1;
                    },
                    {}});
    // The sweep: the low-pass fully open (its mix ramps out and back), the
    // high-pass off and on, the drive changed.
    Scenario& sweep = list[5];
    for (int f = 0; f < kTotalFrames; f += 500) {
        const int step = f / 500;
        sweep.actions.push_back({f, [step](test::RenderHarness& h) {
                                     for (int c = 0; c < 6; ++c) {
                                         h.sampler.SetModulation(c, 4, (step * 7) % 21 - 10);
                                         h.sampler.SetModulation(c, 5, step % 8 == 5 ? 100 : (step * 13) % 41 - 20);
                                     }
                                 }});
    }
    sweep.actions.push_back({4000, [](test::RenderHarness& h) {
                                 PresetRecord p = test::TestPreset();
                                 ForSlots(
                                     h,
                                     [](SlotRecord& r, int s) {
                                         Looped(r, s % 3, 15);
                                         BothFilters(r);
                                         r.filter_hpf = 0;
                                         r.filter_gain = 60;
                                         r.lfo_target = 1;
                                         r.lfo_depth = 60;
                                         r.lfo_phase_mode = s % 2;
                                     },
                                     p);
                             }});
    sweep.actions.push_back({8000, [](test::RenderHarness& h) {
                                 PresetRecord p = test::TestPreset();
                                 ForSlots(
                                     h,
                                     [](SlotRecord& r, int s) {
                                         Looped(r, s % 3, 15);
                                         BothFilters(r);
                                         r.filter_gain = 0;
                                         r.lfo_target = 1;
                                         r.lfo_depth = 60;
                                         r.lfo_phase_mode = s % 2;
                                     },
                                     p);
                             }});
    // The low-pass glides to each new index on its own, neither velocity nor
    // the LFO moving it, so its re-evaluations stop once it arrives.
    const auto lowPassAt = [](int index) {
        return [index](test::RenderHarness& h) {
            PresetRecord p = test::TestPreset();
            ForSlots(
                h,
                [index](SlotRecord& r, int) {
                    Looped(r, 1, 10);
                    r.filter_lpf = index;
                    r.filter_lpf_reso = 50;
                },
                p);
        };
    };
    list.push_back({"the low-pass moved under held notes, followed by neither velocity nor LFO",
                    12,
                    [](SlotRecord& r, int) {
                        Looped(r, 1, 10);
                        r.filter_lpf = 70;
                        r.filter_lpf_reso = 50;
                    },
                    {{2000, lowPassAt(30)}, {5000, lowPassAt(90)}, {7500, lowPassAt(20)}}});
    // Slots whose free-running LFOs keep one phase, with notes joining at
    // odd frames (so their low-pass reads fall elsewhere); slot 3 at another
    // rate, slot 5 silent until late.
    const auto noteOn = [](int channel, int note) {
        return [channel, note](test::RenderHarness& h) { h.NoteOn(channel, note, 90); };
    };
    list.push_back({"slot LFOs in step on the low-pass, notes joining at odd frames",
                    5,
                    [](SlotRecord& r, int s) {
                        Looped(r, 1, 10);
                        BothFilters(r);
                        r.lfo_target = 1;
                        r.lfo_depth = 50;
                        r.lfo_rate = s == 3 ? 75 : 70;
                        r.lfo_phase_mode = 1;
                    },
                    {{1003, noteOn(2, 60)}, {2333, noteOn(4, 62)}, {3001, noteOn(5, 57)}, {5005, noteOn(0, 64)}}});
    list.push_back({"held notes looping early, the slot LFO moving the loop point",
                    6,
                    [](SlotRecord& r, int) {
                        Looped(r, 1, 10);
                        r.sample_end_pm = 300;
                        r.sample_loop_pm = 500;
                        r.coarse = 12;
                        r.lfo_target = 2;
                        r.lfo_depth = 80;
                        r.lfo_rate = 80;
                        r.lfo_phase_mode = 1;
                    },
                    {}});
    // The voices that ended start again with other velocities and the
    // spread turned the other way; in blocks of 4096 the first voices end
    // while the rest fill fewer lane groups, and come back to their groups.
    const auto restart = [](int note, int velocity) {
        return [note, velocity](test::RenderHarness& h) {
            for (int c = 0; c < kSlotCount; ++c) h.NoteOn(c, note, velocity);
        };
    };
    list.push_back({"notes ended and started again on the same voices",
                    6,
                    [](SlotRecord& r, int) {
                        Looped(r, 1, 10);
                        BothFilters(r);
                        r.env_release = 2;
                        r.output_spread = 40;
                    },
                    {{2000, [](test::RenderHarness& h) { ReleaseAll(h, 6); }},
                     {4000, restart(55, 120)},
                     {4500, restart(62, 20)}}});
    // The lanes carry a voice's playback from one render to the next: the
    // region, the loop mode, the own LFO and the release length edited
    // under sounding notes must reach them.
    const auto edited = [](int end, int loopPm, int rate, int release) {
        return [=](SlotRecord& r, int s) {
            Looped(r, 1 + s % 2, 10);
            r.sample_end_smpl = end;
            r.sample_loop_pm = loopPm;
            r.lfo_target = 1;
            r.lfo_depth = 50;
            r.lfo_rate = rate;
            r.lfo_phase_mode = s % 2;
            r.env_release = release;
        };
    };
    const auto editTo = [](std::function<void(SlotRecord&, int)> change) {
        return [change](test::RenderHarness& h) {
            PresetRecord p = test::TestPreset();
            ForSlots(h, change, p);
        };
    };
    list.push_back({"region, loop mode, own LFO and release length edited under sounding notes",
                    12,
                    edited(3000, 300, 60, 40),
                    {{2500, editTo(edited(5000, 600, 60, 40))},
                     {4000, editTo(edited(5000, 600, 85, 40))},
                     {5200, editTo([edited](SlotRecord& r, int s) {
                          edited(5000, 600, 85, 40)(r, s);
                          r.loop_mode = s % 3;
                      })},
                     {7000, [](test::RenderHarness& h) { ReleaseAll(h, 12); }},
                     {7600, editTo([edited](SlotRecord& r, int s) {
                          edited(5000, 600, 85, 15)(r, s);
                          r.loop_mode = s % 3;
                      })}}});
    // A voice ending shifts the later ones a lane back and leaves a group
    // unused; a new note shifts them forward again, onto lanes they left.
    list.push_back({"a short note ending and new notes starting while the others sound",
                    5,
                    [](SlotRecord& r, int s) {
                        Looped(r, 1, 10);
                        BothFilters(r);
                        r.lfo_target = 1;
                        r.lfo_depth = 40;
                        r.lfo_phase_mode = s % 2;
                        if (s == 0) {
                            r.loop_mode = 0;
                            r.sample_end_smpl = 1500;
                        }
                    },
                    {{4000, [](test::RenderHarness& h) { h.NoteOn(0, 60, 90); }},
                     {7000, [](test::RenderHarness& h) { h.NoteOn(0, 64, 90); }}}});
    list.push_back({"a one-channel main bus taking the voices of two slots",
                    36,
                    [](SlotRecord& r, int) {
                        Looped(r, 1, 10);
                        BothFilters(r);
                        r.output_spread = 30;
                    },
                    {{0, [](test::RenderHarness& h) { h.pointers[1] = nullptr; }}}});
    // The crossfade as long as the sample outside the loop allows: a voice
    // nearing its window has its loop's other side beyond the sample's
    // first (forward) or last (reversed) frame.
    list.push_back({"crossfades reaching the sample's ends, reversed on odd slots",
                    8,
                    [](SlotRecord& r, int s) {
                        Looped(r, 1, 25);
                        if (s % 2 == 1) {
                            r.sample_start_pm = 1000;
                            r.sample_end_pm = 0;
                            r.sample_loop_pm = 750;
                        }
                        r.coarse = 12;
                        r.filter_lpf = 60;
                    },
                    {}});
    return list;
}

std::uint64_t Fnv1a(std::uint64_t h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// Every channel of every block, concatenated.
std::vector<float> RenderScenario(const Scenario& sc, int voices, int block, VoicePath path) {
    test::RenderHarness h;
    h.sampler.SetVoicePath(path);
    const std::vector<float> sample = TestSample();
    for (int s = 0; s < kSlotCount; ++s) h.Load(s, sample);
    PresetRecord p = test::TestPreset();
    for (int s = 0; s < kSlotCount; ++s) {
        sc.setUp(p.slots[s], s);
        p.slots[s].output = s % 3;
    }
    h.Apply(p);
    PlayVoices(h, voices);
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(kTotalFrames) * kSamplerOutputChannels);
    std::size_t next = 0;
    for (int done = 0; done < kTotalFrames;) {
        for (; next < sc.actions.size() && sc.actions[next].frame <= done; ++next) sc.actions[next].act(h);
        const int n = std::min(block, kTotalFrames - done);
        h.Render(n);
        for (int c = 0; c < kSamplerOutputChannels; ++c)
            out.insert(out.end(), h.channels[c].begin(), h.channels[c].begin() + n);
        done += n;
    }
    return out;
}

// The first sample where two renders differ, or -1.
long FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return static_cast<long>(i);
    return -1;
}

struct Case {
    int scenario;
    int voices;  // 0: the scenario's own
    int block;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const int scenarioCount = static_cast<int>(Scenarios().size());
    for (int s = 0; s < scenarioCount; ++s)
        for (int block : {1, 7, 64, 4096}) cases.push_back({s, 0, block});
    for (int voices : {1, 3, 4, 5, 36})
        for (int block : {7, 64}) cases.push_back({0, voices, block});
    return cases;
}

class VoicePathsTest : public ::testing::TestWithParam<Case> {};

TEST_P(VoicePathsTest, LaneStagesGiveTheVoicesOwnSamplesBitForBit) {
    const Case c = GetParam();
    const Scenario sc = Scenarios()[c.scenario];
    const int voices = c.voices > 0 ? c.voices : sc.voices;
    const std::vector<float> reference = RenderScenario(sc, voices, c.block, VoicePath::kPerVoice);
    double energy = 0.0;
    for (float x : reference) energy += static_cast<double>(x) * x;
    ASSERT_GT(energy, 1.0) << "the scenario must sound";
    EXPECT_EQ(FirstDifference(reference, RenderScenario(sc, voices, c.block, VoicePath::kScalarLanes)), -1)
        << sc.name << ", scalar lanes";
    if (BestVoicePath() == VoicePath::kAvx2Lanes) {
        EXPECT_EQ(FirstDifference(reference, RenderScenario(sc, voices, c.block, VoicePath::kAvx2Lanes)), -1)
            << sc.name << ", AVX2 lanes";
    }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return "scenario" + std::to_string(info.param.scenario) + "_voices" + std::to_string(info.param.voices) + "_block" +
           std::to_string(info.param.block);
}

INSTANTIATE_TEST_SUITE_P(Table, VoicePathsTest, ::testing::ValuesIn(Cases()), CaseName);

// The lanes keep a voice's filter sections from one render to the next; a
// stretch rendered voice by voice in between moves them on, so a path that
// changes under held notes still gives the voice-by-voice samples.
TEST(VoicePaths, ChangingThePathUnderHeldNotesKeepsTheSamples) {
    const Scenario sc = Scenarios()[0];
    const std::vector<float> reference = RenderScenario(sc, sc.voices, 64, VoicePath::kPerVoice);
    std::vector<VoicePath> lanes{VoicePath::kScalarLanes};
    if (BestVoicePath() == VoicePath::kAvx2Lanes) lanes.push_back(VoicePath::kAvx2Lanes);
    for (VoicePath path : lanes) {
        Scenario switching = sc;
        const auto use = [](VoicePath p) { return [p](test::RenderHarness& h) { h.sampler.SetVoicePath(p); }; };
        switching.actions = {{0, use(path)},
                             {3008, use(VoicePath::kPerVoice)},
                             {3200, use(path)},
                             {7040, use(VoicePath::kPerVoice)},
                             {7041, use(path)}};
        EXPECT_EQ(FirstDifference(reference, RenderScenario(switching, sc.voices, 64, VoicePath::kPerVoice)), -1)
            << "path " << static_cast<int>(path);
    }
}

// Nothing in this program chooses a path, so a sampler takes the default:
// the fastest lanes the processor has, as the shipped module does.
TEST(VoicePaths, ASamplerRendersOnTheBestLanesByDefault) {
    test::RenderHarness h;
    EXPECT_EQ(h.sampler.VoicePathInUse(), BestVoicePath());
    EXPECT_NE(BestVoicePath(), VoicePath::kPerVoice);
}

// Renders of the voices one by one, as made before the lanes existed: a
// change to what a voice computes shows here first.
TEST(VoicePaths, TheOneByOneRenderKeepsItsEarlierOutput) {
    ZELK_SKIP_WITHOUT_GLIBC_MATH();
    const std::vector<Scenario> list = Scenarios();
    // Taken from the renderer before the lanes, one per scenario the table
    // then had, at 64-frame blocks; those at 7-frame blocks from the renderer that filled every
    // frame of the slot LFO; the last four of each from the renderer that
    // filled every slot's LFO on its own and refreshed every voice at
    // every render.
    const std::uint64_t expected[] = {
        0xcc51eb7b66511f1eull, 0xb7f5adab8109d7e9ull, 0x7606f8817ea31069ull, 0x255c2359fef4d3adull,
        0x8d8630d3de6e45fdull, 0xecc05df3694f2709ull, 0x7b4033fc16043705ull, 0xb17701395aee9235ull,
        0x4c86cda2748fdeb1ull, 0xd9d0384654508bbdull, 0x719047934f85d321ull, 0xe9c56d8fe725856bull,
    };
    for (std::size_t s = 0; s < std::size(expected); ++s) {
        const std::vector<float> out = RenderScenario(list[s], list[s].voices, 64, VoicePath::kPerVoice);
        const std::uint64_t sum = Fnv1a(0xcbf29ce484222325ull, out.data(), out.size() * sizeof(float));
        EXPECT_EQ(sum, expected[s]) << list[s].name << ": 0x" << std::hex << sum;
    }
    // Blocks of 7, so renders start with the low-pass re-evaluation due at
    // any frame (and the slot LFO's sine is needed there).
    const std::uint64_t expectedBlock7[] = {
        0xaec1796c228a976eull, 0x0d56e7265752d149ull, 0x500f8c22c6d1d5b1ull, 0x6bdb5f8d2d83606dull,
        0x4313600d0e61dcbdull, 0x7ef5c4f56d9095f9ull, 0xbd6be21c822530a9ull, 0x7f16238b6fbaa191ull,
        0x3a377c37afc28279ull, 0xd618dbda2cfbf5c1ull, 0x3189c04868b4696dull, 0xdb75f3e0e85d1461ull,
    };
    for (std::size_t s = 0; s < std::size(expectedBlock7); ++s) {
        const std::vector<float> out = RenderScenario(list[s], list[s].voices, 7, VoicePath::kPerVoice);
        const std::uint64_t sum = Fnv1a(0xcbf29ce484222325ull, out.data(), out.size() * sizeof(float));
        EXPECT_EQ(sum, expectedBlock7[s]) << list[s].name << ", blocks of 7: 0x" << std::hex << sum;
    }
}

}  // namespace
}  // namespace zelk
