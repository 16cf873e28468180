// The table itself and each entry's answer to arguments out of range.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "document/engine_param_block.h"
#include "document/sequencer_json_writer.h"
#include "engine/control/image_builder.h"
#include "tests/engine/hooks_fixture.h"

namespace zelk {
namespace {

using test::HookedEngine;

// Examines the hook table first as raw memory and then entry by entry, with null engines, indexes
// out of range, short counts and missing pointers. Data for the sampler is read back after a
// block, because it is taken up there, while document, scene and recording settings are read
// straight after the call. Several tests send refused values first and valid ones afterwards, so
// that a refusal can be told from a value that would not have arrived anyway.
TEST(HooksTable, EngineFollowedBy56FilledEntries) {
    HookedEngine h;
    EXPECT_EQ(h.hooks.engine, h.engine.get());
    std::array<void*, kEngineHookCount + 1> words;
    // The table must be exactly one engine pointer plus the entries, without padding, or the copy
    // into words would read the wrong memory.
    static_assert(sizeof words == sizeof(EngineHooks));
    std::memcpy(words.data(), &h.hooks, sizeof words);
    // Word 0 is the engine pointer, so the entries start at 1 and the message subtracts 1 to name
    // them.
    for (int i = 1; i <= kEngineHookCount; ++i) EXPECT_NE(words[i], nullptr) << "entry " << i - 1;
    // Every table has the same entries.
    const EngineHooks other = MakeEngineHooks(nullptr);
    // The first word is left out because the engines differ, null here and a real one there.
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&other) + sizeof(void*),
                          reinterpret_cast<const char*>(&h.hooks) + sizeof(void*), kEngineHookCount * sizeof(void*)),
              0);
}

TEST(HooksTable, ANullEngineAnswersTheSentinels) {
    // The table is built from a null engine and its entries are also called with one, so both ways
    // of lacking an engine are covered.
    const EngineHooks h = MakeEngineHooks(nullptr);
    std::uint8_t b[3] = {};
    EXPECT_FALSE(h.noteOn(nullptr, 0, 60));
    EXPECT_FALSE(h.startRecording(nullptr, 0));
    EXPECT_EQ(h.popParameterChange(nullptr), 0xFFFFFFFFu);
    EXPECT_FALSE(h.popMidiInput(nullptr, b, b + 1, b + 2));
    EXPECT_EQ(h.takeRecording(nullptr), -1);
    EXPECT_EQ(h.getTrackStep(nullptr, 0), -1);
    EXPECT_EQ(h.popSceneLaunch(nullptr, nullptr), -1);
    // The limit does not depend on an engine: the same 960000 comes back when there is one.
    EXPECT_EQ(h.getMaxRecordingFrames(nullptr), 960000);
    // These entries return nothing, so the check is that the calls come back at all.
    h.setSequencerSnapshot(nullptr, nullptr, 0);
    h.loadSequencerDocument(nullptr, "{}", 2);
    h.requestEditorResize(nullptr, 1.0, 1.0);
}

TEST(HooksTable, SamplerHandOversTakeOnlyWhatFits) {
    HookedEngine h;
    Engine* e = h.engine.get();
    const Sampler& s = e->GetSampler();
    const std::vector<float> samples(100, 0.5f);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct SampleCase {
        int slot;
        const float* data;
        int count;
        double rate;
    };
    // Each row breaks one condition: a slot outside 0 to 5, no data, a count of zero or less, or a
    // rate that is zero or not a number. NaN needs its own row because a plain "rate <= 0" test is
    // false for it.
    for (const SampleCase& c : {SampleCase{6, samples.data(), 100, 32000.0},
                                {-1, samples.data(), 100, 32000.0},
                                {0, nullptr, 100, 32000.0},
                                {0, samples.data(), 0, 32000.0},
                                {0, samples.data(), -5, 32000.0},
                                {0, samples.data(), 100, 0.0},
                                {0, samples.data(), 100, nan}})
        h.hooks.setSlotSample(e, c.slot, c.data, c.count, c.rate);
    std::vector<std::int32_t> block(kEngineParamBlockSize, 0);
    // A value other than the default of 0, so a block wrongly accepted would show in the settings.
    block[kParamBlockMasterPosition] = -10;
    // One entry short of the full block: a partial set of parameters must be refused whole, not
    // applied as far as it goes.
    h.hooks.setSamplerParams(e, block.data(), kEngineParamBlockSize - 1);
    h.hooks.setSamplerParams(e, nullptr, kEngineParamBlockSize);
    std::vector<std::int32_t> mappings(kSlotParamCount, 7);
    h.hooks.setMidiMappings(e, mappings.data(), kSlotParamCount - 1);
    h.Block(false);
    EXPECT_FALSE(s.CurrentSample(0).Playable());
    EXPECT_EQ(s.Settings().master_output_db, 0);
    EXPECT_EQ(s.Mappings()[0], 0);
    // The same buffers with full counts now arrive after a single block, slot 5 being the highest
    // one.
    h.hooks.setSlotSample(e, 5, samples.data(), 100, 32000.0);
    h.hooks.setSamplerParams(e, block.data(), kEngineParamBlockSize);
    h.hooks.setMidiMappings(e, mappings.data(), kSlotParamCount);
    h.Block(false);
    EXPECT_EQ(s.CurrentSample(5).count, 100);
    EXPECT_EQ(s.Settings().master_output_db, -10);
    EXPECT_EQ(s.Mappings()[26], 7);
}

TEST(HooksTable, RingEntriesRefuseOtherSlotsAndAFullRing) {
    HookedEngine h;
    Engine* e = h.engine.get();
    for (int slot : {-1, 6, 1 << 30}) {
        EXPECT_FALSE(h.hooks.noteOn(e, slot, 60));
        EXPECT_FALSE(h.hooks.noteOff(e, slot, 60));
        EXPECT_FALSE(h.hooks.startRecording(e, slot));
        EXPECT_FALSE(h.hooks.stopRecording(e, slot));
    }
    // No block runs here, so nothing drains what is queued. All 127 of each kind fit although
    // refused calls came first, so a refusal takes up no room. Note 500 is accepted too: the note
    // number is not checked on the way in.
    for (int i = 0; i < 127; ++i) {
        ASSERT_TRUE(h.hooks.noteOn(e, i % 6, 500)) << i;
        ASSERT_TRUE(h.hooks.startRecording(e, i % 6)) << i;
    }
    // Note-offs and stops find no room left and must report it, so the caller can tell that the
    // request was not queued.
    EXPECT_FALSE(h.hooks.noteOff(e, 0, 60));
    EXPECT_FALSE(h.hooks.stopRecording(e, 0));
}

TEST(HooksTable, AuditionOnlyForASlotAndItsVolumeClamped) {
    HookedEngine h;
    Engine* e = h.engine.get();
    // The reference stays bound to the sampler's state, so it shows the new values after each
    // block.
    const AuditionState& a = e->GetSampler().Audition();
    const std::vector<float> samples(32000, 0.25f);
    h.hooks.setSlotSample(e, 0, samples.data(), 32000, 32000.0);
    h.Block(false);
    for (int slot : {-1, 6}) {
        h.hooks.startAudition(e, slot, 0, 32000, 0);
        h.Block(false);
        EXPECT_FALSE(a.active) << slot;
    }
    h.hooks.startAudition(e, 0, 0, 32000, 0);
    // Volume is a percentage clamped to 0 to 100 and then divided by 100: 150 gives 1.0, -5 gives
    // 0.0 and 30 gives 0.3.
    h.hooks.setAuditionVolume(e, 150);
    h.Block(false);
    EXPECT_TRUE(a.active);
    EXPECT_EQ(a.volume, 1.0f);
    h.hooks.setAuditionVolume(e, -5);
    h.Block(false);
    EXPECT_EQ(a.volume, 0.0f);
    h.hooks.setAuditionVolume(e, 30);
    h.Block(false);
    // 0.3 has no exact float form, so this check allows for rounding where the two before it
    // compare exactly.
    EXPECT_FLOAT_EQ(a.volume, 0.3f);
    h.hooks.stopAudition(e);
    h.Block(false);
    EXPECT_FALSE(a.active);
}

TEST(HooksTable, BypassReachesTheNextRender) {
    HookedEngine h;
    Engine* e = h.engine.get();
    h.hooks.setBypassIndividualOuts(e, true);
    h.Block(false);
    // The setting is read after a block, since the render takes it over from the hook.
    EXPECT_TRUE(e->GetSampler().Settings().bypassIndividualOuts);
    h.hooks.setBypassIndividualOuts(e, false);
    h.Block(false);
    EXPECT_FALSE(e->GetSampler().Settings().bypassIndividualOuts);
}

TEST(HooksTable, ReadOutsAnswerTheirSentinels) {
    HookedEngine h;
    Engine* e = h.engine.get();
    EXPECT_EQ(h.hooks.popParameterChange(e), 0xFFFFFFFFu);
    // The values are set beforehand so that a failed pop can be seen to leave them alone: they
    // must still add up to 6, and the beat must stay 42.
    std::uint8_t status = 1, data1 = 2, data2 = 3;
    double beat = 42.0;
    EXPECT_FALSE(h.hooks.popMidiInput(e, &status, &data1, &data2));
    EXPECT_FALSE(h.hooks.popMidiInput(e, nullptr, &data1, &data2));
    EXPECT_FALSE(h.hooks.popMidiInputWithTime(e, &status, &data1, &data2, &beat));
    EXPECT_EQ(status + data1 + data2, 6);
    EXPECT_EQ(h.hooks.popSceneLaunch(e, &beat), -1);
    EXPECT_EQ(beat, 42.0);
    EXPECT_EQ(h.hooks.takeSlotActivity(e), 0);
    EXPECT_EQ(h.hooks.getLastControlChange(e), 0);
    // The valid slots are 0 to 5 and the valid targets 1 to 11; each pair breaks one of the two
    // limits.
    for (const auto& [slot, target] : {std::pair{6, 1}, {-1, 1}, {0, 0}, {0, 12}})
        EXPECT_EQ(h.hooks.getSlotModulation(e, slot, target), 0);
    EXPECT_EQ(h.hooks.takeRecording(e), -1);
    EXPECT_EQ(h.hooks.getRecordingLength(e), 0);
    std::int16_t dest[4] = {};
    EXPECT_EQ(h.hooks.copyRecording(e, dest, 4), 0);
    EXPECT_EQ(h.hooks.copyRecording(e, nullptr, 4), 0);
    // There is no recording to release at this point; the call must do no harm, and the read-outs
    // after it still answer.
    h.hooks.releaseRecording(e);
    EXPECT_EQ(h.hooks.getMaxRecordingFrames(e), 960000);
    EXPECT_EQ(h.hooks.getStateCounter(e), 0u);
}

TEST(HooksTable, RecordingInputLevels) {
    HookedEngine h;
    Engine* e = h.engine.get();
    // These fields are atomics written by the hook itself, so no block is needed before reading
    // them.
    const RecordSettings& r = e->GetSampler().Recording();
    // An unknown mode falls back to 1 instead of clamping to the highest, for 2 is accepted below.
    // An input level of 50 is unity gain, and a monitor level of 150 clamps to 1.0.
    h.hooks.setRecordingInput(e, 7, 50, 150);
    EXPECT_EQ(r.mode.load(), 1);
    EXPECT_EQ(r.inputGain.load(), 1.0f);
    EXPECT_EQ(r.monitorLevel.load(), 1.0f);
    h.hooks.setRecordingInput(e, 0, 1, 0);
    EXPECT_EQ(r.mode.load(), 0);
    EXPECT_EQ(h.hooks.getInputLevel(e), -96.0f);
    // 10^-2.4 is 10^(-48/20), so input level 1 means -48 dB, a gain of about 0.004. Levels below
    // that, such as -4 in the next call, give a true zero.
    EXPECT_FLOAT_EQ(r.inputGain.load(), std::pow(10.0f, -2.4f));
    EXPECT_EQ(r.monitorLevel.load(), 0.0f);
    h.hooks.setRecordingInput(e, 2, -4, -4);
    EXPECT_EQ(r.mode.load(), 2);
    EXPECT_EQ(r.inputGain.load(), 0.0f);
}

TEST(HooksTable, DocumentAndProvider) {
    HookedEngine h;
    Engine* e = h.engine.get();
    const std::string text = "{\"a\":1}";
    h.hooks.storeDocument(e, text.data(), static_cast<std::int32_t>(text.size()));
    // The size counts the seven characters of the text and no terminator.
    EXPECT_EQ(h.hooks.getDocumentSize(e), 7);
    char out[8] = {};
    // The copy stops at the given capacity and returns the number of bytes written, with no
    // terminator added; the string below is therefore built with an explicit length.
    EXPECT_EQ(h.hooks.copyDocument(e, out, 3), 3);
    EXPECT_EQ(std::string(out, 3), "{\"a");
    EXPECT_EQ(h.hooks.copyDocument(e, nullptr, 3), 0);
    EXPECT_EQ(h.hooks.copyDocument(e, out, 0), 0);
    // A negative length empties the stored document; the old text is not kept.
    h.hooks.storeDocument(e, text.data(), -1);
    EXPECT_EQ(h.hooks.getDocumentSize(e), 0);
    int context = 0;
    auto size = [](void*) -> std::int32_t { return 1; };
    auto copy = [](void*, std::uint8_t*, std::int32_t) -> std::int32_t { return 0; };
    h.hooks.setDocumentProvider(e, &context, size, copy);
    EXPECT_TRUE(e->Documents().DocumentProviderLocked().IsSet());
    h.hooks.setDocumentProvider(e, &context, size, nullptr);  // never half installed
    EXPECT_FALSE(e->Documents().DocumentProviderLocked().IsSet());
    // The incomplete pair also removes the provider installed before it, down to its context
    // pointer.
    EXPECT_EQ(e->Documents().DocumentProviderLocked().context, nullptr);
}

TEST(HooksTable, CallbacksOnlyWhenInstalled) {
    HookedEngine h;
    Engine* e = h.engine.get();
    h.hooks.setSlotParam(e, 0, 1, 2);
    h.hooks.setCurrentScene(e, 3);
    h.hooks.requestEditorResize(e, 10.0, 20.0);
    // The three calls above ran without callbacks and must leave no trace: nothing is queued and
    // replayed once the callbacks are installed.
    std::vector<int> calls;
    InstallEngineCallbacks(
        *e,
        [&](int slot, int param, int value) {
            calls.insert(calls.end(), {slot, param, value});
        },
        [&](int scene) { calls.push_back(scene); });
    e->Documents().SetResizeCallback([&](double w, double hgt) { calls.push_back(static_cast<int>(w + hgt)); });
    h.hooks.setSlotParam(e, 5, 26, 1);
    h.hooks.setCurrentScene(e, 7);
    h.hooks.requestEditorResize(e, 10.0, 20.0);
    // 5, 26, 1 come from the slot parameter, 7 from the scene and 30 from the resize, as 10 + 20.
    EXPECT_EQ(calls, (std::vector<int>{5, 26, 1, 7, 30}));
    h.hooks.setInputChannelOverride(e, 99);  // unchecked
    EXPECT_EQ(e->InputChannelOverride(), 99);
}

TEST(HooksTable, LoadSequencerDocumentWritesTheScenesOrNothing) {
    HookedEngine h;
    Engine* e = h.engine.get();
    const Sequencer& s = e->GetSequencer();
    SequencerDocument d;
    d.tracks.resize(1);
    d.tracks[0].patterns.resize(1);
    // The number of chord presets decides how many scenes are stored, here 0 to 2.
    d.chordPresets.resize(3);
    d.current_scene_index = 2;
    d.scene_launch_resolution = 4;
    const std::string text = SequencerToJsonText(d);
    // Valid JSON but an array, so it passes the parser and must be refused for its shape.
    const std::string bad = "[1,2]";
    h.hooks.loadSequencerDocument(e, text.data(), -5);
    h.hooks.loadSequencerDocument(e, bad.data(), static_cast<std::int32_t>(bad.size()));
    h.hooks.loadSequencerDocument(e, nullptr, 40);
    // A sequence of 0 and a current scene of -1 are the untouched state, which shows that none of
    // the three bad loads wrote anything.
    EXPECT_EQ(s.SceneSequence(0), 0u);
    EXPECT_EQ(e->CurrentScene(), -1);
    h.hooks.loadSequencerDocument(e, text.data(), static_cast<std::int32_t>(text.size()));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s.SceneStored(i), i < 3) << i;
        // One load moves the sequence of a written scene from 0 to 2, while scenes 3 to 7 stay at
        // 0 because the document does not have them.
        EXPECT_EQ(s.SceneSequence(i), i < 3 ? 2u : 0u) << i;
    }
    EXPECT_EQ(s.SceneLaunchResolution(), 4);
    // The current scene comes from the document and is readable without running a block.
    EXPECT_EQ(e->CurrentScene(), 2);
}

}  // namespace
}  // namespace zelk
