/*
 * Follows a saved state through its life as text: a preset and a sequencer part are joined into
 * one JSON document, classified and split again, read back as stored state, and finally held by an
 * editor's DocumentHolder. The splice tests run the special writers and parsers for long texts
 * against the plain dump and parse of the same data, so the plain route is the reference. The
 * holder tests work on the document store of a real Engine. There the order matters: a stored
 * document plus a raised state counter makes an open holder stale, and it must pull before it
 * gives out or stores anything again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <string>

#include "document/json_text.h"
#include "document/preset_json.h"
#include "document/sample_text_splice.h"
#include "document/sequencer_json_writer.h"
#include "document/slot_json.h"
#include "document/state_document.h"
#include "document/stored_state.h"
#include "engine/engine.h"
#include "tests/document/preset_fixture.h"
#include "tests/document/sequencer_fixture.h"
#include "ui/editor/document_holder.h"

namespace zelk {
namespace {

using nlohmann::json;

TEST(StateDocument, WriterMembersOrderAndIndent) {
    // Both parts arrive as text and are parsed before they are embedded, so {"slots":[]} comes out
    // indented to its new depth instead of being pasted in as it was. A flag of false is still
    // written; only an absent flag leaves the member out.
    EXPECT_EQ(StateDocumentToJsonText(R"({"slots":[]})", R"({"a":1})", false),
              "{\n    \"format_version\": 1,\n    \"use_sequencer\": false,\n    \"zelk_sample\": {\n"
              "        \"slots\": []\n    },\n    \"zelk_steps\": {\n        \"a\": 1\n    }\n}");
    // Text that does not parse leaves its member out; so does an absent part.
    EXPECT_EQ(StateDocumentToJson("{broken", std::nullopt, std::nullopt), json({{"format_version", 1}}));
    // A part need not be an object to be embedded. In the expected value the inner braces {1}
    // build a one-element array, while the outer pairs with string keys build an object.
    EXPECT_EQ(StateDocumentToJson(std::nullopt, "[1]", true),
              json({{"format_version", 1}, {"use_sequencer", true}, {"zelk_steps", {1}}}));
}

// One route dumps each part to text and parses it again, the other joins the JSON values directly.
// Comparing the final strings also catches differences in number format or indentation that a
// comparison of values would let through.
TEST(StateDocument, BuiltFromPartsIsTheSameTextAsThroughPresetText) {
    const PresetRecord preset = test::FullPreset();
    const SequencerDocument steps = test::MakeFullDocument();
    const std::string viaText = StateDocumentToJsonText(PresetToJsonText(preset), SequencerToJsonText(steps), true);
    const std::string direct =
        DumpJson(StateDocumentFromParts(PresetToJson(preset), SequencerToJson(steps), true), kStateTextIndent);
    EXPECT_EQ(direct, viaText);
}

// Each row gives one text and what five readers make of it. In a state document a missing or
// non-boolean flag reads as true, but a bare preset or an unknown text gives no flag at all, so
// callers can tell "on by default" from "nothing said".
TEST(StateDocument, ClassifyAndExtract) {
    struct Case {
        std::string text;
        StateDocumentKind kind;
        std::optional<std::string> preset;
        std::optional<std::string> steps;
        std::optional<bool> useSequencer;
        std::optional<std::int32_t> formatVersion;
    };
    const std::string bare = "{ \"slots\" : [ ] }";
    // An extracted member is dumped anew, compact and with sorted keys: {"b":1, "a":2} becomes
    // {"a":2,"b":1}. A bare preset comes back with its own spacing. Once zelk_steps is present, a
    // top-level slots member no longer counts as a preset. A version of 1.5 is no integer and
    // reads as nothing, while a null member is still extracted, as the text "null".
    const Case cases[] = {
        {R"({"zelk_sample":{"b":1, "a":2},"zelk_steps":{"x":[1, 2]},"use_sequencer":false,"format_version":1})",
         StateDocumentKind::kStateDocument, R"({"a":2,"b":1})", R"({"x":[1,2]})", false, 1},
        {bare, StateDocumentKind::kBarePreset, bare, std::nullopt, std::nullopt, std::nullopt},
        {R"({"slots":[],"zelk_steps":{}})", StateDocumentKind::kStateDocument, std::nullopt, "{}", true, std::nullopt},
        {R"({"zelk_sample":5,"use_sequencer":"no","format_version":1.5})", StateDocumentKind::kStateDocument, "5",
         std::nullopt, true, std::nullopt},
        {R"({"zelk_steps":null,"format_version":2})", StateDocumentKind::kStateDocument, std::nullopt, "null", true, 2},
        {R"({"other":1})", StateDocumentKind::kUnknown, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"[1]", StateDocumentKind::kUnknown, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"", StateDocumentKind::kUnknown, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyStateDocument(c.text), c.kind) << c.text;
        EXPECT_EQ(ExtractPresetBytes(c.text), c.preset) << c.text;
        EXPECT_EQ(ExtractSequencerBytes(c.text), c.steps) << c.text;
        EXPECT_EQ(ReadUseSequencerFlag(c.text), c.useSequencer) << c.text;
        EXPECT_EQ(ReadFormatVersion(c.text), c.formatVersion) << c.text;
    }
    PresetRecord record;
    std::string version;
    // Extraction does not judge the part: the number 5 comes out as the text "5", and it is
    // ParsePresetJson that refuses it.
    EXPECT_EQ(ParsePresetJson(*ExtractPresetBytes(R"({"zelk_sample":5})"), record, version), kPresetUnreadable);
}

TEST(StoredState, OneParseGivesFlagPresetAndUsableSamples) {
    PresetRecord preset = test::FullPreset();
    // Slot 1 has no sample at all, while slot 2 has bytes that cannot be decoded; both must end as
    // an empty entry without spoiling the rest of the preset.
    preset.slots[1].sample_data.clear();
    preset.slots[2].sample_data = {1, 2, 3};  // not a WAV image: skipped
    const std::string text = DumpJson(StateDocumentFromParts(PresetToJson(preset), std::nullopt, std::nullopt));
    const StoredStateContent content = ReadStoredState(text);
    EXPECT_EQ(content.useSequencer, true);  // missing flag turns the sequencer on
    ASSERT_TRUE(content.presetRead);
    EXPECT_EQ(content.preset.rec_input_level, 73);
    EXPECT_TRUE(content.samples[0]);
    // Unusable slots keep their place in the list, so slot 3 below is still found at index 3 and
    // does not move down.
    EXPECT_FALSE(content.samples[1]);
    EXPECT_FALSE(content.samples[2]);
    EXPECT_EQ(content.samples[3]->sampleRate, 32000);

    // The rule that a missing flag means "on" holds for state documents only; a bare preset must
    // not turn the sequencer on.
    const StoredStateContent bare = ReadStoredState(PresetToJsonText(preset));
    EXPECT_FALSE(bare.useSequencer);
    EXPECT_TRUE(bare.presetRead);

    // A refused preset part does not take the flag beside it along: use_sequencer is read on its
    // own and still arrives as false.
    const StoredStateContent refused = ReadStoredState(R"({"zelk_sample":{"version":"v9"},"use_sequencer":false})");
    EXPECT_EQ(refused.useSequencer, false);
    EXPECT_FALSE(refused.presetRead);

    // The brackets balance, so the depth of 200000 is the only trouble with this text. The read
    // must still return normally, without a preset.
    const std::string deep =
        R"({"use_sequencer":false,"zelk_steps":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    const StoredStateContent tooDeep = ReadStoredState(deep);
    EXPECT_FALSE(tooDeep.useSequencer);
    EXPECT_FALSE(tooDeep.presetRead);
}

TEST(SampleTextSplice, StateTextIsTheDumpByteForByte) {
    PresetRecord preset = test::FullPreset();
    preset.slots[0].sample_data = test::SmallWav(9, 5000);  // a text long enough to be lifted
    preset.slots[4].sample_data.clear();
    // In the dumped text the quotes of this name are escaped, yet it still looks much like an
    // empty sample_data member. A writer that finds the places for the samples by searching must
    // not take it for one.
    preset.preset_name = "\"sample_data\": \"\" tricky";
    // Here a value equals the member name exactly, so matching the quoted word alone would not be
    // enough to find a sample's place.
    preset.slots[1].display_file_name = "sample_data";
    const std::string longText(5000, 'Q');
    // The third sequencer part has an empty sample_data member outside the preset's slots, where
    // no sample may be put, and 5000 characters both as a value and as a key.
    const std::vector<std::optional<json>> stepsCases = {std::nullopt, SequencerToJson(test::MakeFullDocument()),
                                                         json({{"sample_data", ""}, {"x", longText}, {longText, 1}})};
    // Three sequencer parts times two flags make six documents, each compared with the plain dump.
    for (const auto& steps : stepsCases) {
        for (const std::optional<bool> flag : {std::optional<bool>(), std::optional<bool>(false)}) {
            const std::string expected =
                DumpJson(StateDocumentFromParts(PresetToJson(preset), steps, flag), kStateTextIndent);
            const std::string text = StateDocumentTextOf(preset, steps, flag);
            EXPECT_EQ(text, expected);
            // The same text also serves the reading side: the parser for large texts must give the
            // value that the plain parser gives.
            EXPECT_EQ(ParseLargeJsonObject(text), ParseJsonObject(text));
        }
    }
}

// A document read to be written back: the dump with the long texts and the
// kept member put back is the dump of the whole parse.
TEST(SampleTextSplice, LiftedDumpIsTheWholeDump) {
    PresetRecord preset = test::FullPreset();
    preset.slots[0].sample_data = test::SmallWav(9, 5000);
    // This text is long but ends in characters that JSON escapes, so its written form is longer
    // than the string itself. Putting it back unescaped would break the document.
    preset.slots[2].display_file_name = std::string(5000, 'x') + "\"\\ escaped";
    const json steps = SequencerToJson(test::MakeFullDocument());
    // The member to be kept is an object in the first text, the number 5 in the second, and absent
    // from the last two, one of which is a bare preset.
    const std::vector<std::string> texts = {
        DumpJson(StateDocumentFromParts(PresetToJson(preset), steps, true), kStateTextIndent),
        DumpJson(StateDocumentFromParts(PresetToJson(preset), json(5), std::nullopt), kStateTextIndent),
        DumpJson(StateDocumentFromParts(PresetToJson(preset), std::nullopt, false), kStateTextIndent),
        DumpJson(PresetToJson(preset), kStateTextIndent),
    };
    for (const std::string& text : texts) {
        // The named member zelk_steps is kept aside along with the long texts, and the dump below
        // has to put both back where they were.
        std::optional<LiftedJsonObject> lifted = ParseLiftedJsonObject(text, kLiftedTextMinBytes, "zelk_steps");
        ASSERT_TRUE(lifted);
        EXPECT_EQ(DumpLiftedJson(*lifted, kStateTextIndent), text);
        // The parsed value may be edited between parse and dump. In the state documents "added"
        // sorts before the other keys, so everything put back lands at a later offset than in the
        // source; the dump cannot rely on the old positions.
        lifted->value["added"] = 1;
        json expected = *ParseJsonObject(text);
        expected["added"] = 1;
        EXPECT_EQ(DumpLiftedJson(*lifted, kStateTextIndent), DumpJson(expected, kStateTextIndent));
    }
}

// Malformed texts belong to the table as much as valid ones: both parsers must refuse the same
// inputs, and the comparison covers that because a refusal is an empty result.
TEST(SampleTextSplice, LiftingParseGivesWhatTheParserGives) {
    const std::string b64(6000, 'A');
    const std::vector<std::string> texts = {
        "{\"s\":\"" + b64 + "\"}",
        "{\"s\":[\"" + b64 + "\" , \"x\", \"" + b64 + "==\"]}",
        "{\"" + b64 + "\" : \"" + b64 + "\"}",           // a long key stays
        "{\"s\":\"" + b64 + "\",\"n\":\"\\u0000 0\"}",   // a real NUL text
        "{\"s\":\"" + b64 + "\",\"e\":\"a\\\"b\\\\\"}",  // escapes
        "{\"s\":\"" + b64 + "\" \"t\":1}",               // missing comma
        "{\"s\":\"" + b64 + "\"",                        // unterminated object
        "{\"s\":\"" + b64,                               // unterminated string
        "[\"" + b64 + "\"]",                             // no object
        "{\"s\":\"" + b64 + "\",\"d\":" + std::string(300, '[') + std::string(300, ']') + "}",
        "{\"s\":\"" + b64 + "\u00e9\"}",
        "{\"a\":\"\xC3\xA9\",\"s\":\"" + b64 + "\"}",
    };
    for (const std::string& text : texts) {
        // The minimum decides how the text is parsed and must never change the outcome. No string
        // in the table is shorter than one character, so 1 and 0 put the short strings up for
        // lifting too, not just those of 6000 characters.
        for (std::size_t minimum : {std::size_t{1}, kLiftedTextMinBytes, std::size_t{0}}) {
            EXPECT_EQ(ParseLargeJsonObject(text, minimum), ParseJsonObject(text)) << text.substr(0, 40) << minimum;
        }
    }
}

// Gives each test an engine of its own and moves whole documents in and out of its store as
// strings.
class HolderTest : public ::testing::Test {
protected:
    // Stores the bytes without raising the state counter. A test that wants an open holder to see
    // a restore has to raise it as well.
    void Store(const std::string& text) {
        engine.Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                         static_cast<std::int64_t>(text.size()));
    }
    std::string Stored() {
        // The buffer is sized by the reported document size and then cut to the count that was
        // really copied.
        std::string text(static_cast<size_t>(engine.Documents().GetDocumentSize()), '\0');
        text.resize(static_cast<size_t>(engine.Documents().CopyDocument(reinterpret_cast<std::uint8_t*>(text.data()),
                                                                        static_cast<std::int32_t>(text.size()))));
        return text;
    }
    // Has to stay above the reference below, because members are initialised in the order they are
    // declared.
    std::unique_ptr<Engine> enginePtr = std::make_unique<Engine>();
    Engine& engine = *enginePtr;
};

// The reset document: slot i on channel i + 1 and key 60 + i.
void ExpectResetSlots(const PresetRecord& preset) {
    for (int i = 0; i < kSlotCount; ++i) {
        EXPECT_EQ(preset.slots[i].channel, i + 1);
        EXPECT_EQ(preset.slots[i].key, 60 + i);
    }
}

TEST_F(HolderTest, PullWithoutADocumentOrWithAnUnreadablePresetGivesTheResetDocument) {
    // A fresh engine holds no document: the sequencer is hidden and stopped.
    DocumentHolder fresh(engine);
    fresh.Open();
    ExpectResetSlots(fresh.samplerDocument);
    // Holder and engine must agree here: the flag is checked on both sides, since opening also
    // settles the mode of the engine's sequencer.
    EXPECT_FALSE(fresh.useSequencer);
    EXPECT_FALSE(engine.GetSequencer().UseSequencer());
    // Closing can store the holder's document in the engine, so this comes before the loop puts
    // its own documents there.
    fresh.Close();

    // A document was read, so the mode is the engine's.
    for (const char* doc : {R"({"zelk_sample":{"version":"v7","slots":[{"channel":9}]},"use_sequencer":true})",
                            R"({"zelk_sample":"five","use_sequencer":true})"}) {
        engine.Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(doc),
                                         static_cast<std::int64_t>(std::strlen(doc)));
        engine.GetSequencer().SetUseSequencer(true);
        DocumentHolder holder(engine);
        holder.Open();
        // The first document asks for channel 9 in slot 0, but its preset part is refused as a
        // whole, so slot 0 must be back on channel 1.
        ExpectResetSlots(holder.samplerDocument);
        EXPECT_TRUE(holder.useSequencer) << doc;
        holder.Close();
    }
}

TEST_F(HolderTest, PullReadsPresetKeepsSequencerTextAndFlag) {
    const PresetRecord preset = test::FullPreset();
    const std::string steps = SequencerToJsonText(test::MakeFullDocument());
    Store(StateDocumentToJsonText(PresetToJsonText(preset), steps, false));
    engine.GetSequencer().SetUseSequencer(false);  // as the restore pushes it
    DocumentHolder holder(engine);
    holder.Open();
    EXPECT_EQ(holder.samplerDocument.preset_name, preset.preset_name);
    EXPECT_EQ(holder.keptSequencerText, steps);
    EXPECT_FALSE(holder.useSequencer);
    // Opening keeps the sequencer part only as text. LoadSequencerDocument parses it into
    // sequencerDocument when it is needed, and the text written from that must equal the text that
    // was kept.
    EXPECT_FALSE(holder.sequencerAttached);
    EXPECT_TRUE(holder.LoadSequencerDocument());
    EXPECT_EQ(SequencerToJsonText(holder.sequencerDocument), steps);

    // A refused preset part resets the sampler document, nothing of the
    // previous project is kept, and the part itself is written back as it
    // came; the flag still applies.
    const std::string newer = R"({"preset_name":"Future song","slots":[],"version":"v2"})";
    Store(R"({"zelk_sample":)" + newer + R"(,"use_sequencer":true})");
    engine.GetSequencer().SetUseSequencer(true);
    // From here until the pull the holder is stale: what it holds belongs to the project before
    // the restore.
    engine.Documents().RaiseStateCounter();
    EXPECT_TRUE(holder.IsStale());
    holder.PullStateFromEngine();
    EXPECT_FALSE(holder.IsStale());
    EXPECT_EQ(holder.samplerDocument.preset_name, "New Preset");
    EXPECT_TRUE(holder.useSequencer);
    // The new document has no zelk_steps. If the earlier text stayed, the next save would write
    // the old project's steps into this one.
    EXPECT_FALSE(holder.keptSequencerText);
    // Compared as parsed JSON, because the part is indented when it is written out and its text
    // therefore differs from the source.
    EXPECT_EQ(json::parse(holder.SerializeDocument())["zelk_sample"], json::parse(newer));
    holder.Close();
    // Close stores the serialized document, so the copy in the engine must carry the refused part
    // unchanged too.
    EXPECT_EQ(json::parse(Stored())["zelk_sample"], json::parse(newer));

    // Once the user has made a sampler document of their own, that is saved.
    holder.Open();
    // A changed name is enough: from then on the sampler document is written, not the refused part
    // held back until now.
    holder.samplerDocument.preset_name = "Mine";
    EXPECT_EQ(json::parse(holder.SerializeDocument())["zelk_sample"]["preset_name"], "Mine");
    holder.Close();
}

TEST_F(HolderTest, SerializeWithoutSequencerPartLeavesStepsOut) {
    DocumentHolder holder(engine);
    const json document = json::parse(holder.SerializeDocument());
    EXPECT_FALSE(document.contains("zelk_steps"));
    // The holder was never opened, so this is its initial flag of true; opening it on an engine
    // without a document would have set it to false.
    EXPECT_EQ(document["use_sequencer"], true);
    EXPECT_EQ(document["format_version"], 1);
    EXPECT_EQ(document["zelk_sample"], PresetToJson(PresetRecord{}));

    // The kept text is written as long as no sequencer document is attached. After attaching, the
    // document wins even though the kept text is still set, as the last check shows.
    holder.keptSequencerText = R"({"kept":true})";
    EXPECT_EQ(json::parse(holder.SerializeDocument())["zelk_steps"], json({{"kept", true}}));
    holder.sequencerAttached = true;
    EXPECT_EQ(json::parse(holder.SerializeDocument())["zelk_steps"], SequencerToJson(SequencerDocument{}));
}

TEST_F(HolderTest, ProviderPairLengthsAndCopies) {
    DocumentHolder holder(engine);
    const std::int32_t length = DocumentHolder::EditorDocumentLength(&holder);
    ASSERT_GT(length, 10);
    // The length call leaves its text in the holder, and the copies below must match that text.
    // Length and bytes thus belong together.
    EXPECT_EQ(holder.HeldDocumentText(), holder.SerializeDocument());
    std::string buffer(static_cast<size_t>(length), '#');
    auto* dst = reinterpret_cast<std::uint8_t*>(buffer.data());
    EXPECT_EQ(DocumentHolder::CopyEditorDocument(&holder, dst, 5), 5);
    // Six characters are compared though only five were asked for: the "#" after them shows that
    // neither a terminator nor a further byte was written.
    EXPECT_EQ(buffer.substr(0, 6), holder.HeldDocumentText().substr(0, 5) + "#");
    // The capacity given is 100 more than the buffer really has, so the copy must stop at the end
    // of the text.
    EXPECT_EQ(DocumentHolder::CopyEditorDocument(&holder, dst, length + 100), length);
    EXPECT_EQ(buffer, holder.HeldDocumentText());
    buffer.assign(buffer.size(), '#');
    EXPECT_EQ(DocumentHolder::CopyEditorDocument(&holder, dst, 0), 0);
    // The result is the smaller of text length and capacity, even below zero: -3 comes back as -3,
    // and the buffer must stay untouched.
    EXPECT_EQ(DocumentHolder::CopyEditorDocument(&holder, dst, -3), -3);
    EXPECT_EQ(buffer, std::string(buffer.size(), '#'));
}

TEST_F(HolderTest, AfterARestoreTheHolderAnswersAndStoresNothingUntilItPulls) {
    DocumentHolder holder(engine);
    holder.Open();
    holder.samplerDocument.preset_name = "Edited";
    const std::string restored = R"({"zelk_sample":{"preset_name":"Restored","slots":[]}})";
    Store(restored);
    engine.Documents().RaiseStateCounter();
    // A stale holder reports a length of 0, so the edit made to the old project is not handed out
    // in place of the restored document.
    EXPECT_EQ(DocumentHolder::EditorDocumentLength(&holder), 0);
    holder.Close();
    EXPECT_EQ(Stored(), restored);  // closing in the gap keeps the restore

    // Opening again pulls the restored document, which ends the gap; after that the holder answers
    // and stores as usual.
    holder.Open();
    EXPECT_EQ(holder.samplerDocument.preset_name, "Restored");
    holder.samplerDocument.preset_name = "Edited again";
    EXPECT_GT(DocumentHolder::EditorDocumentLength(&holder), 0);
    holder.Close();
    // With value_or a missing preset part becomes an empty string, so the check fails normally
    // instead of reading an empty optional.
    EXPECT_EQ(ExtractPresetBytes(Stored()).value_or("").find("Edited again") != std::string::npos, true);
}

}  // namespace
}  // namespace zelk
