// Saving and restoring through the built module as hosts do it: host
// parameter values in the saved document, the controller reading the
// component state, a session load, and restores that replace the sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/preset_json.h"
#include "document/records/slot_params.h"
#include "document/sequencer_json_writer.h"
#include "document/state_document.h"
#include "document/wav16.h"
#include "engine/sequencer/snapshot_codec.h"
#include "plugin/state_chunk.h"
#include "public.sdk/source/common/memorystream.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/plugin_module.h"

namespace zelk::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Bytes = std::vector<std::uint8_t>;

// Appends a word with its lowest byte first: 0x01020304 becomes 04 03 02 01.
void Put(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Builds a sequencer blob: code, version, six zero words, the snapshot's length, its values and a
// closing zero word. The length therefore sits 32 bytes in, which SnapshotCountOf relies on. With
// an empty snapshot the blob is 40 bytes long.
Bytes Blob(const std::vector<std::int32_t>& snapshot) {
    Bytes out;
    Put(out, kSequencerBlobCode);
    Put(out, kSequencerBlobVersion);
    for (int t = 0; t < 6; ++t) Put(out, 0);
    Put(out, static_cast<std::uint32_t>(snapshot.size()));
    for (std::int32_t v : snapshot) Put(out, static_cast<std::uint32_t>(v));
    Put(out, 0);
    return out;
}

// Wraps a document and a blob, each behind its byte length, with two zero words at the end. The
// default blob holds a snapshot of length zero, meaning no sequence.
Bytes Chunk(const std::string& doc, const Bytes& blob = Blob({})) {
    Bytes out;
    Put(out, kStateChunkCode);
    Put(out, kStateChunkVersion);
    Put(out, static_cast<std::uint32_t>(doc.size()));
    out.insert(out.end(), doc.begin(), doc.end());
    Put(out, static_cast<std::uint32_t>(blob.size()));
    out.insert(out.end(), blob.begin(), blob.end());
    Put(out, 0);
    Put(out, 0);
    return out;
}

std::string DocumentOf(const Bytes& chunk) {
    // The length is the third header word. The top byte is cast before its shift because a byte
    // promotes to signed int, where a value of 128 or more shifted by 24 would reach the sign bit.
    const std::uint32_t d =
        chunk[8] | (chunk[9] << 8) | (chunk[10] << 16) | (static_cast<std::uint32_t>(chunk[11]) << 24);
    return std::string(chunk.begin() + 12, chunk.begin() + 12 + d);
}

std::uint32_t SnapshotCountOf(const Bytes& chunk) {
    // Steps over the 12-byte header, the document, the blob's 4-byte length and the blob's first
    // eight words. With an empty document this gives 48. The chunk must contain a blob laid out as
    // in Blob.
    const size_t at = 12 + DocumentOf(chunk).size() + 4 + 32;
    return chunk[at] | (chunk[at + 1] << 8) | (chunk[at + 2] << 16) | (static_cast<std::uint32_t>(chunk[at + 3]) << 24);
}

// A preset whose six slots hold a short tone and settings away from the defaults.
PresetRecord TonePreset() {
    PresetRecord preset;
    std::vector<std::int16_t> tone(6400);
    // A sine of 8000 peak, well inside 16 bits. 6400 samples at 32000 Hz last 0.2 seconds.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(8000 * std::sin(0.05 * double(i)));
    for (int s = 0; s < kSlotCount; ++s) {
        SlotRecord& slot = preset.slots[s];
        slot.channel = DefaultSlotChannel(s);
        slot.key = DefaultSlotKey(s);
        slot.sample_data = EncodeWav16Mono(tone, 32000);
        slot.sample_length_smpl = slot.sample_end_smpl = static_cast<std::int32_t>(tone.size());
        // Levels run from 30 to 35, so a value that lands in the wrong slot is noticed. The
        // controller test counts on slot 3 having 33.
        slot.output_level = 30 + s;
        slot.output_pan = 20 + 5 * s;
        slot.filter_lpf = 70;
        slot.env_release = 40;
        // Runs from -2 in slot 0 to 3 in slot 5, covering both signs and zero.
        slot.coarse = s - 2;
        // Only slot 4 is muted; the other five keep the rendered sound audible.
        slot.mute = s == 4;
    }
    return preset;
}

// A complete state document around TonePreset with the sequencer flag off. The scene index is the
// one part a caller can vary.
std::string ToneDocument(int scene = 0) {
    SequencerDocument steps;
    steps.current_scene_index = scene;
    return StateDocumentToJsonText(PresetToJsonText(TonePreset()), SequencerToJsonText(steps), false);
}

// Restores the controller half only; the component gets its state through SetState, so a test that
// acts as a full host calls both. The cast is there because MemoryStream takes a non-const
// pointer, and the stream works directly on the chunk's bytes.
tresult SetComponentState(HostedPlugin& plugin, const Bytes& chunk) {
    MemoryStream stream(const_cast<std::uint8_t*>(chunk.data()), static_cast<TSize>(chunk.size()));
    return plugin.Controller()->setComponentState(&stream);
}

// Every published parameter's current controller value, as a host sends
// them in the first block after loading a session.
void SendAllControllerValues(HostedPlugin& plugin) {
    for (int s = 0; s < 6; ++s)
        for (int p = 0; p < kSlotParamCount; ++p)
            if (IsPublishedSlotParam(p)) {
                const auto id = static_cast<ParamID>(SlotParamId(s, p));
                // The value is read back from the controller, so what is sent is whatever the last
                // setComponentState left there.
                plugin.Changes().Add(id, 0, plugin.Controller()->getParamNormalized(id));
            }
    plugin.Changes().Add(kSceneParamId, 0, plugin.Controller()->getParamNormalized(kSceneParamId));
}

// Notes on every slot's channel, then a few blocks of the main output.
std::vector<float> Render(HostedPlugin& plugin) {
    std::vector<float> out;
    // Channel and key rise together, from channel 0 with key 60 to channel 5 with key 65. No
    // note-offs follow.
    for (int channel = 0; channel < 6; ++channel) plugin.Events().AddNoteOn(5, channel, 60 + channel, 0.8f);
    for (int block = 0; block < 8; ++block) {
        plugin.Process(256);
        // Both channels are summed into one value per frame, so the result has 8 * 256 = 2048
        // entries.
        for (int f = 0; f < 256; ++f) out.push_back(plugin.Out(0, 0, f) + plugin.Out(0, 1, f));
    }
    return out;
}

// Sum of squares. It is zero only if each sample is exactly zero, which is why the silence checks
// can compare with 0.0 and need no tolerance.
double Energy(const std::vector<float>& v) {
    double e = 0.0;
    for (float x : v) e += double(x) * x;
    return e;
}

class StateSessionTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test asks a module that failed
    // to load for its factory.
    void SetUp() override { ASSERT_TRUE(module.Loaded()) << module.Error(); }
    // Belongs to the fixture, so it outlives the HostedPlugin objects, which are locals of the
    // test bodies.
    PluginModule module{BuiltBundlePath()};
};

TEST_F(StateSessionTest, HostParameterValuesReachTheSavedDocumentAndComeBack) {
    const ParamID level = SlotParamId(0, static_cast<int>(SlotParam::kLevel));
    const ParamID mute = SlotParamId(2, static_cast<int>(SlotParam::kMute));
    // A new instance (empty document) and one holding a restored project.
    for (const Bytes& start : {Bytes{}, Chunk(ToneDocument())}) {
        HostedPlugin plugin(module.Factory());
        ASSERT_TRUE(plugin.Ok()) << plugin.Error();
        if (!start.empty()) {
            ASSERT_EQ(plugin.SetState(start), kResultOk);
        }
        plugin.Process(64);
        // Normalized 0.4 is expected as 40 in the document, and 1.0 on the mute parameter as true.
        plugin.Changes().Add(level, 0, 0.4);
        plugin.Changes().Add(mute, 0, 1.0);
        plugin.Process(64);
        const Bytes saved = plugin.GetState();
        const nlohmann::json doc = nlohmann::json::parse(DocumentOf(saved));
        EXPECT_EQ(doc["zelk_sample"]["slots"][0]["output_level"], 40);
        EXPECT_EQ(doc["zelk_sample"]["slots"][2]["mute"], true);
        if (!start.empty()) {
            // Everything else is the restored project's.
            nlohmann::json expected = nlohmann::json::parse(ToneDocument());
            // Patch only the two edited fields into the original document; comparing parsed JSON
            // then shows that no other field moved, whatever the text layout.
            expected["zelk_sample"]["slots"][0]["output_level"] = 40;
            expected["zelk_sample"]["slots"][2]["mute"] = true;
            EXPECT_EQ(doc, expected);
        }

        HostedPlugin reloaded(module.Factory());
        ASSERT_TRUE(reloaded.Ok()) << reloaded.Error();
        ASSERT_EQ(reloaded.SetState(saved), kResultOk);
        // Component and controller are restored separately. The checks below read the controller,
        // while GetState reads the component.
        ASSERT_EQ(SetComponentState(reloaded, saved), kResultOk);
        EXPECT_DOUBLE_EQ(reloaded.Controller()->getParamNormalized(level), 0.4);
        EXPECT_DOUBLE_EQ(reloaded.Controller()->getParamNormalized(mute), 1.0);
        // Saving right after a restore gives the same bytes back, so repeated save and load cycles
        // do not drift.
        EXPECT_EQ(reloaded.GetState(), saved);
    }
}

TEST_F(StateSessionTest, ControllerShowsTheRestoredValuesWithoutReportingEdits) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    // Drop anything reported during setup, so the empty checks below speak for the restores alone.
    plugin.Handler().edits.clear();
    ASSERT_EQ(SetComponentState(plugin, Chunk(ToneDocument(5))), kResultOk);
    IEditController& c = *plugin.Controller();
    // Slot 3 stores level 30 + 3 = 33 on a scale of 100.
    EXPECT_DOUBLE_EQ(c.getParamNormalized(SlotParamId(3, static_cast<int>(SlotParam::kLevel))), 0.33);
    EXPECT_DOUBLE_EQ(c.getParamNormalized(SlotParamId(4, static_cast<int>(SlotParam::kMute))), 1.0);
    // Slot 0 stores coarse -2. With the range starting at -12 and 24 steps wide, that is (-2 + 12)
    // / 24.
    EXPECT_DOUBLE_EQ(c.getParamNormalized(SlotParamId(0, static_cast<int>(SlotParam::kCoarse))), 10.0 / 24.0);
    // Scene index 5 out of 0 to 7.
    EXPECT_DOUBLE_EQ(c.getParamNormalized(kSceneParamId), 5.0 / 7.0);
    EXPECT_TRUE(plugin.Handler().edits.empty());

    // A refused chunk changes nothing; a new instance's chunk shows defaults.
    EXPECT_EQ(SetComponentState(plugin, Chunk("not json")), kResultFalse);
    EXPECT_DOUBLE_EQ(c.getParamNormalized(kSceneParamId), 5.0 / 7.0);
    // An empty document is accepted, unlike the unreadable one above, and puts the controller back
    // to defaults: full level and scene 0.
    ASSERT_EQ(SetComponentState(plugin, Chunk("")), kResultOk);
    EXPECT_DOUBLE_EQ(c.getParamNormalized(SlotParamId(3, static_cast<int>(SlotParam::kLevel))), 1.0);
    EXPECT_DOUBLE_EQ(c.getParamNormalized(kSceneParamId), 0.0);
    EXPECT_TRUE(plugin.Handler().edits.empty());
}

// Two instances load the same chunk, but only one also gets the controller values echoed back as
// parameter changes. If an echoed value were rounded or mapped differently, the sound or the saved
// document would differ.
TEST_F(StateSessionTest, SessionLoadKeepsTheRestoredSettings) {
    const Bytes chunk = Chunk(ToneDocument(2));
    HostedPlugin host(module.Factory());
    HostedPlugin plain(module.Factory());
    ASSERT_TRUE(host.Ok() && plain.Ok());
    ASSERT_EQ(host.SetState(chunk), kResultOk);
    ASSERT_EQ(SetComponentState(host, chunk), kResultOk);
    // Has to follow SetComponentState; before it the controller would still hold defaults, and
    // sending those would overwrite the restored settings.
    SendAllControllerValues(host);
    host.Process(256);
    ASSERT_EQ(plain.SetState(chunk), kResultOk);
    // Matches the one block the other instance has processed, so both start rendering from the
    // same position.
    plain.Process(256);

    const std::vector<float> loaded = Render(host);
    EXPECT_GT(Energy(loaded), 1.0);
    // Exact float equality: the echoed values must leave no trace in the output.
    EXPECT_EQ(loaded, Render(plain));
    EXPECT_EQ(nlohmann::json::parse(DocumentOf(host.GetState())), nlohmann::json::parse(ToneDocument(2)));
}

TEST_F(StateSessionTest, ARestoreReplacesTheSequenceEvenWithoutOne) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    std::vector<std::int32_t> snapshot = EncodeSequencerSnapshot(SequencerImage{});
    snapshot[2] = 70;  // swing
    ASSERT_EQ(plugin.SetState(Chunk(ToneDocument(), Blob(snapshot))), kResultOk);
    EXPECT_EQ(SnapshotCountOf(plugin.GetState()), kSnapshotIntCount);
    // The fresh chunk carries no sequence; nor does a blob with another count.
    const Bytes fresh = Chunk("");
    ASSERT_EQ(plugin.SetState(fresh), kResultOk);
    // Byte equality covers both parts: the document is empty again and the sequence from the
    // restore before is gone.
    EXPECT_EQ(plugin.GetState(), fresh);
    // Load the sequence once more, so that the zero count below shows it being removed and not
    // merely absent.
    ASSERT_EQ(plugin.SetState(Chunk(ToneDocument(), Blob(snapshot))), kResultOk);
    ASSERT_EQ(plugin.SetState(Chunk(ToneDocument(), Blob({1, 2, 3}))), kResultOk);
    EXPECT_EQ(SnapshotCountOf(plugin.GetState()), 0u);
}

TEST_F(StateSessionTest, UnusableDocumentsAreRefusedAndUnreadablePartsSilenceTheOldSound) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    const Bytes project = Chunk(ToneDocument());
    ASSERT_EQ(plugin.SetState(project), kResultOk);
    EXPECT_GT(Energy(Render(plugin)), 1.0);
    // Two of these are valid JSON but not objects, one is no JSON, and one is only blanks. None
    // counts as the empty document of a new instance, which is accepted.
    for (const char* unusable : {"[]", "not json", "\"\"", "  "}) {
        EXPECT_EQ(plugin.SetState(Chunk(unusable)), kResultFalse) << unusable;
        // A refused restore leaves the saved bytes of the earlier project untouched.
        EXPECT_EQ(plugin.GetState(), project) << unusable;
    }
    EXPECT_GT(Energy(Render(plugin)), 1.0);

    // Objects this version cannot use are kept as they came, and nothing of
    // the previous project plays on.
    const std::string newer =
        "{\n  \"format_version\": 7,\n  \"zelk_sample\": {\"version\": \"v9\", \"slots\": [{\"x\": 1}]},"
        " \"future\": [1, 2]\n}";
    for (const std::string& doc : {newer, std::string("{}"), std::string(R"({"zelk_sample":{"version":"v2"}})")}) {
        ASSERT_EQ(plugin.SetState(Chunk(doc)), kResultOk) << doc;
        // Compared as text, not as parsed JSON, so the line breaks and spacing of the first
        // document have to survive too.
        EXPECT_EQ(DocumentOf(plugin.GetState()), doc);
        EXPECT_EQ(Energy(Render(plugin)), 0.0) << doc;
        // A host edit must not rewrite a document whose preset part cannot be read. For an empty
        // document or a readable preset, the same kind of edit does reach the saved state.
        plugin.Changes().Add(SlotParamId(0, static_cast<int>(SlotParam::kLevel)), 0, 0.5);
        plugin.Process(32);
        EXPECT_EQ(DocumentOf(plugin.GetState()), doc);
    }
    // A readable preset whose slots hold no sample leaves those slots silent.
    ASSERT_EQ(plugin.SetState(project), kResultOk);
    ASSERT_EQ(plugin.SetState(Chunk(StateDocumentToJsonText(R"({"slots":[]})", std::nullopt, false))), kResultOk);
    EXPECT_EQ(Energy(Render(plugin)), 0.0);
}

}  // namespace
}  // namespace zelk::test
