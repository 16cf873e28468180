// The restore push: which hooks a stored document calls, in which order and
// with what, and the scene slots rebuilt from its sequencer part.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "document/engine_param_block.h"
#include "document/json_text.h"
#include "document/preset_json.h"
#include "document/sequencer_json_writer.h"
#include "document/state_document.h"
#include "engine/control/engine_hooks.h"
#include "engine/engine.h"
#include "plugin/state_chunk.h"
#include "plugin/state_restore.h"
#include "tests/document/preset_fixture.h"

namespace zelk::test {
namespace {

// One recorded hook call. The arguments are widened to 64-bit integers so that calls with
// different signatures fit one type, and the defaulted comparison lets a test check a whole
// sequence, order included, with a single EXPECT_EQ.
struct Call {
    std::string hook;
    std::vector<std::int64_t> args;
    bool operator==(const Call&) const = default;
};

// The hooks carry no context of their own, so the recording is global.
std::vector<Call> gCalls;
// The engine's own hooks as SetUp got them. The recorders forward to these, so the engine really
// changes while the calls are logged.
EngineHooks gReal{};
std::vector<std::int32_t> gLastBlock;

// The samples themselves are not recorded, only slot, count and rate; the rate loses any fraction
// in the cast.
void RecordSample(Engine* e, std::int32_t slot, const float* samples, std::int32_t count, double rate) {
    gCalls.push_back({"setSlotSample", {slot, count, static_cast<std::int64_t>(rate)}});
    gReal.setSlotSample(e, slot, samples, count, rate);
}
void RecordParams(Engine* e, const std::int32_t* block, std::int32_t count) {
    gCalls.push_back({"setSamplerParams", {count}});
    // gCalls holds only the block's length, so its values are copied here for a test to compare
    // after the push has returned.
    gLastBlock.assign(block, block + count);
    gReal.setSamplerParams(e, block, count);
}
void RecordRecording(Engine* e, std::int32_t mode, std::int32_t level, std::int32_t monitor) {
    gCalls.push_back({"setRecordingInput", {mode, level, monitor}});
    gReal.setRecordingInput(e, mode, level, monitor);
}
void RecordUse(Engine* e, bool on) {
    // The flag is recorded as 1 or 0, which is how the expected lists spell it.
    gCalls.push_back({"setUseSequencer", {on}});
    gReal.setUseSequencer(e, on);
}

class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        gReal = MakeEngineHooks(&engine);
        // Start from a full copy of the real table, so entries that are not replaced below, such
        // as copyDocument, still reach the engine.
        hooks = gReal;
        hooks.setSlotSample = RecordSample;
        hooks.setSamplerParams = RecordParams;
        hooks.setRecordingInput = RecordRecording;
        hooks.setUseSequencer = RecordUse;
    }
    // Puts the text straight into the document store, without the chunk framing, so each test
    // decides when the push runs and with which hook table.
    void Store(const std::string& text) {
        engine.Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                         static_cast<std::int64_t>(text.size()));
    }
    // Must stay declared before the reference below: members are initialised in declaration order,
    // and the reference is bound by dereferencing this pointer.
    std::unique_ptr<Engine> enginePtr = std::make_unique<Engine>();
    Engine& engine = *enginePtr;
    EngineHooks hooks{};
};

// Slot 1 gets four bytes that are not a WAV image and slot 3 gets none, which leaves slots 0, 2, 4
// and 5 with a sample to push.
PresetRecord PresetWithOneBadSample() {
    PresetRecord preset = FullPreset();
    preset.slots[1].sample_data = {1, 2, 3, 4};  // no WAV image: skipped
    preset.slots[3].sample_data.clear();
    return preset;
}

// The calls expected for PresetWithOneBadSample, in push order: samples by rising slot, then the
// parameter block, then recording. The count differs per slot, 10 + slot + 1, so slot 2 has 13
// samples and slot 5 has 16; a mix-up of slots would show.
std::vector<Call> SamplerCalls(const PresetRecord& preset) {
    std::vector<Call> calls;
    for (int slot : {0, 2, 4, 5}) calls.push_back({"setSlotSample", {slot, 10 + slot + 1, 32000}});
    calls.push_back({"setSamplerParams", {kEngineParamBlockSize}});
    calls.push_back({"setRecordingInput", {preset.rec_input_mode, preset.rec_input_level, preset.rec_monitor_level}});
    return calls;
}

TEST_F(RestoreTest, BarePresetPushesSamplesBlockAndRecordingButNoSequencerMode) {
    const PresetRecord preset = PresetWithOneBadSample();
    Store(PresetToJsonText(preset));
    OnStateRestored(&hooks);
    EXPECT_EQ(gCalls, SamplerCalls(preset));
    PresetRecord expected = preset;
    // The pushed block is expected to carry mode 0 whatever mode the preset stores.
    expected.mode = 0;
    const EngineParamBlock block = BuildEngineParamBlock(expected);
    EXPECT_EQ(gLastBlock, std::vector<std::int32_t>(block.begin(), block.end()));
}

// Appends what a reset pushes to the calls that come before it: one parameter block and zeroed
// recording input, with no setSlotSample call.
std::vector<Call> Reset(std::vector<Call> calls) {
    calls.push_back({"setSamplerParams", {kEngineParamBlockSize}});
    calls.push_back({"setRecordingInput", {0, 0, 0}});
    return calls;
}

TEST_F(RestoreTest, StateDocumentsPushTheFlagFirst) {
    const PresetRecord preset = PresetWithOneBadSample();
    struct Case {
        std::string document;
        std::vector<Call> calls;
    };
    // The first case stores no flag, yet expects 1: a state document without use_sequencer counts
    // as on.
    std::vector<Call> withFlagOn = {{"setUseSequencer", {1}}};
    for (const Call& c : SamplerCalls(preset)) withFlagOn.push_back(c);
    std::vector<Call> withFlagOff = withFlagOn;
    withFlagOff[0].args = {0};
    // 200000 nested arrays. Such a document is expected to push nothing at all, not even the flag
    // that stands readable in front of the nesting.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const Case cases[] = {
        {StateDocumentToJsonText(PresetToJsonText(preset), std::nullopt, std::nullopt), withFlagOn},
        {StateDocumentToJsonText(PresetToJsonText(preset), "{}", false), withFlagOff},
        // An unreadable preset part resets the sampler to the reset document.
        {R"({"zelk_sample":{"version":"v2","slots":[]},"use_sequencer":false})", Reset({{"setUseSequencer", {0}}})},
        {R"({"zelk_sample":5})", Reset({{"setUseSequencer", {1}}})},
        {R"({"slots":[],"zelk_steps":{}})", Reset({{"setUseSequencer", {1}}})},
        {"{}", Reset({})},
        {R"({"use_sequencer":false,"zelk_steps":)" + deep + "}", {}},
        {R"({"use_sequencer":false,"zelk_sample":)" + deep + "}", {}},
        {"not json", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // One engine serves all cases, so the log has to be emptied before each.
        gCalls.clear();
        Store(c.document);
        ApplyStoredStateToEngine(hooks);
        // Only the first 60 characters are printed, which keeps the deeply nested documents out of
        // a failure message.
        EXPECT_EQ(gCalls, c.calls) << c.document.substr(0, 60);
    }
}

TEST_F(RestoreTest, MissingHooksAndNullTable) {
    Store(PresetToJsonText(FullPreset()));
    OnStateRestored(nullptr);
    EngineHooks noCopy = hooks;
    // Without this hook the stored document cannot be fetched, so no other hook is called.
    noCopy.copyDocument = nullptr;
    ApplyStoredStateToEngine(noCopy);
    EngineHooks partial = hooks;
    partial.setSlotSample = nullptr;
    partial.setRecordingInput = nullptr;
    ApplyStoredStateToEngine(partial);
    // The log was not cleared between the three attempts, so this single call also proves that the
    // first two pushed nothing. In the third, the null hooks are skipped and the rest still run.
    EXPECT_EQ(gCalls, (std::vector<Call>{{"setSamplerParams", {kEngineParamBlockSize}}}));
}

// Frames a document as a chunk: code, version and length as 32-bit words, the text, then three
// zero words. That is 12 bytes on either side of the text.
std::vector<std::uint8_t> ChunkOf(const std::string& doc) {
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(kStateChunkCode);
    put(kStateChunkVersion);
    put(static_cast<std::uint32_t>(doc.size()));
    out.insert(out.end(), doc.begin(), doc.end());
    put(0);
    put(0);
    put(0);
    return out;
}

TEST_F(RestoreTest, RestoreRebuildsScenesAndPushesWithoutDeadlock) {
    SequencerDocument steps;
    // Two chord presets should fill scenes 0 and 1 and leave scene 2 empty.
    steps.chordPresets.resize(2);
    steps.chordPresets[1].patterns[0] = 2;
    const std::vector<std::uint8_t> chunk =
        ChunkOf(StateDocumentToJsonText(PresetToJsonText(FullPreset()), SequencerToJsonText(steps), false));
    // The explicit launch policy matters: a deferred task would not start by itself, and wait_for
    // would report it as deferred instead of ready.
    auto restore = std::async(std::launch::async, [&] {
        return RestoreStateChunk(engine, chunk.data(), static_cast<std::int64_t>(chunk.size()));
    });
    ASSERT_EQ(restore.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(restore.get());
    EXPECT_FALSE(engine.GetSequencer().UseSequencer());
    EXPECT_TRUE(engine.GetSequencer().SceneStored(0));
    EXPECT_TRUE(engine.GetSequencer().SceneStored(1));
    EXPECT_FALSE(engine.GetSequencer().SceneStored(2));
    EXPECT_EQ(engine.Documents().StateCounter(), 1u);

    // A bare preset leaves the mode as it was; it carries no scenes, so the
    // previous project's are gone.
    const std::vector<std::uint8_t> bare = ChunkOf(PresetToJsonText(FullPreset()));
    EXPECT_TRUE(RestoreStateChunk(engine, bare.data(), static_cast<std::int64_t>(bare.size())));
    EXPECT_FALSE(engine.GetSequencer().SceneStored(0));
    EXPECT_FALSE(engine.GetSequencer().SceneStored(1));
    EXPECT_FALSE(engine.GetSequencer().UseSequencer());
    // Skips the 12 header bytes and drops header and trailer, 24 in all, from the size, leaving
    // the bare preset text. It has no sequencer part, hence false.
    EXPECT_FALSE(ApplyStoredSequencerDocument(engine, bare.data() + 12, static_cast<std::int64_t>(bare.size()) - 24));

    // A refused chunk pushes nothing and keeps the counter.
    const std::vector<std::uint8_t> refused = {0x50, 0x53, 0x4B};
    // Three bytes cannot even hold the first 32-bit word of the header.
    EXPECT_FALSE(RestoreStateChunk(engine, refused.data(), 3));
    EXPECT_EQ(engine.Documents().StateCounter(), 2u);
}

}  // namespace
}  // namespace zelk::test
