// The control-tag table and what valueChanged does for every value
// control, over an editor core with fake window parts: the document key
// each tag writes (read back through the preset's JSON form), its range,
// the default a double-click restores, and the status line.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "document/preset_json.h"
#include "tests/editor/editor_fixture.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/value_control_dispatch.h"

namespace zelk::test {
namespace {

using vst3::ControlTag;
using vst3::FindControlTag;
using vst3::FindValueControl;
using vst3::StatusLine;

// The document keys whose values differ between two presets: "slots/N/key"
// or a top-level key.
std::set<std::string> ChangedKeys(const PresetRecord& before, const PresetRecord& after) {
    // Both records are compared through PresetToJson, so a field that form does not carry would
    // change unseen here. The walk goes over the keys of the before side and looks each one up in
    // the after side, so both must serialize with the same keys and slot count.
    const nlohmann::json a = PresetToJson(before), b = PresetToJson(after);
    std::set<std::string> changed;
    for (auto it = a.begin(); it != a.end(); ++it) {
        // Compared below field by field; taken whole, one edited field would be reported as a
        // plain "slots" with no slot or key.
        if (it.key() == "slots") continue;
        if (b[it.key()] != it.value()) changed.insert(it.key());
    }
    for (size_t s = 0; s < a["slots"].size(); ++s) {
        for (auto it = a["slots"][s].begin(); it != a["slots"][s].end(); ++it) {
            if (b["slots"][s][it.key()] != it.value()) changed.insert("slots/" + std::to_string(s) + "/" + it.key());
        }
    }
    return changed;
}

struct ValueTagCase {
    std::int32_t tag;
    const char* key;  // in the selected slot (2), or at the top when it starts with '/'
    std::int32_t minimum, maximum;
    int defaultValue;  // -1000: none
    std::int32_t value;
    StatusLine status;
};

// Lies below every minimum in the table of cases, the lowest being -50, so it cannot be mistaken
// for a real default when it replaces an empty optional.
constexpr int kNoDefault = -1000;

const ValueTagCase kValueTags[] = {
    {6000, "octave", -2, 2, 0, -1, {"OCTAVE", "-1"}},
    {6001, "coarse", -12, 12, 0, 7, {"COARSE", "7"}},
    {6002, "fine", -50, 50, 0, -25, {"FINE", "-25"}},
    {6003, "lfo_rate", 0, 100, 18, 40, {"SPEED", "40"}},
    {6004, "lfo_depth", 0, 100, 0, 41, {"DEPTH", "41"}},
    {6005, "lfo_delay", 0, 100, 0, 42, {"DELAY", "42"}},
    {6006, "filter_hpf", 0, 100, 0, 43, {"HPF", "43"}},
    {6007, "filter_gain", 0, 100, 0, 44, {"GAIN", "44"}},
    {6008, "filter_lpf", 0, 100, 100, 45, {"LPF", "45"}},
    {6009, "env_attack", 0, 100, 0, 46, {"ATTACK", "46"}},
    {6010, "env_release", 0, 100, 18, 47, {"RELEASE", "47"}},
    {6011, "output_spread", -50, 50, 0, -48, {"SPREAD", "-48"}},
    {6012, "output_pan", 0, 100, 50, 49, {"PAN", "49"}},
    {6013, "output_level", 0, 100, 100, 51, {"LEVEL", "51"}},
    {6100, "sample_start_pm", 0, 1000, kNoDefault, 503, {"START", "50.3%"}},
    {6101, "sample_end_pm", 0, 1000, kNoDefault, 999, {"END", "99.9%"}},
    {6102, "sample_loop_pm", 0, 1000, kNoDefault, 5, {"LOOP", "0.5%"}},
    {6200, "random_start_perc", 0, 100, 0, 12, {"RANDOM START", "12"}},
    {6201, "loop_crossfade_perc", 0, 100, 0, 13, {"X-FADE", "13"}},
    {6202, "filter_vel_to_lpf", 0, 100, 0, 14, {"VEL > LPF", "14"}},
    {6203, "vel_to_level", 0, 100, 100, 15, {"VEL > LEVEL", "15"}},
    {6204, "portamento_time", 0, 100, 0, 16, {"PORTAMENTO", "16"}},
    {2020, "channel", 1, 16, kNoDefault, 9, {"MIDI CHANNEL", "9"}},
    {2021, "root_key", 1, 99, kNoDefault, 72, {"ROOT KEY", "72"}},
    {6300, "/rec_input_gain", 0, 100, kNoDefault, 66, {"REC INPUT", "66"}},
    {6301, "/rec_monitor_level", 0, 100, kNoDefault, 7, {"MONITOR INPUT", "7"}},
};

class ValueControlDispatch : public EditorTest {};

TEST_F(ValueControlDispatch, EveryValueTagWritesItsOneFieldAndNamesItsValue) {
    int valueTags = 0;
    // Counting the table's own value entries makes a newly added value tag fail here until it gets
    // a row in kValueTags.
    for (const vst3::ControlTagEntry& entry : vst3::kControlTags) valueTags += entry.IsValueControl() ? 1 : 0;
    EXPECT_EQ(valueTags, static_cast<int>(std::size(kValueTags)) + 1);  // and the master volume
    // The rows expect "slots/2/..." paths, so a dispatch that wrote to the first slot instead of
    // the selected one would fail.
    core().SelectSlot(2);
    for (const ValueTagCase& c : kValueTags) {
        SCOPED_TRACE(c.tag);
        const vst3::ControlTagEntry* entry = FindValueControl(c.tag);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->minimum, c.minimum);
        EXPECT_EQ(entry->maximum, c.maximum);
        EXPECT_EQ(vst3::ValueControlDefault(*entry).value_or(kNoDefault), c.defaultValue);

        // A copy taken anew for every row, because edits pile up in the one document. Each row's
        // value must differ from what the document already holds, or the set of changed keys comes
        // out empty.
        const PresetRecord before = core().Document().samplerDocument;
        editor.messages.statusName.clear();
        // Controls report floats holding whole numbers; a stray fraction rounds.
        ASSERT_TRUE(vst3::ApplyValueControl(core(), c.tag, c.value + 0.2));
        // "/rec_input_gain" loses its slash and becomes the top-level key, while "octave" becomes
        // "slots/2/octave".
        const std::string key = c.key[0] == '/' ? std::string(c.key + 1) : "slots/2/" + std::string(c.key);
        EXPECT_EQ(ChangedKeys(before, core().Document().samplerDocument), std::set<std::string>{key});
        EXPECT_EQ((StatusLine{editor.messages.statusName, editor.messages.statusValue}), c.status);
    }
}

TEST_F(ValueControlDispatch, SlotEditsPushTheSamplerAndRecordUndoWhileRecordingLevelsDoNot) {
    const std::size_t steps = core().History().Size();
    ASSERT_TRUE(vst3::ApplyValueControl(core(), ControlTag::kSlotKnob + 8, 30));
    EXPECT_EQ(core().History().Size(), steps + 1);
    ASSERT_TRUE(vst3::ApplyValueControl(core(), ControlTag::kInputLevel, 30));
    ASSERT_TRUE(vst3::ApplyValueControl(core(), ControlTag::kMonitorLevel, 30));
    EXPECT_EQ(core().History().Size(), steps + 1);
    // The write itself did happen, so the unchanged history above is not the result of an ignored
    // edit.
    EXPECT_EQ(core().Document().samplerDocument.rec_input_level, 30);
}

TEST_F(ValueControlDispatch, MasterKnobFollowsTheVolumeLaw) {
    struct Case {
        double value;
        std::int32_t db;
        const char* shown;
    };
    // The middle of the 0 to 1000 travel is 0 dB. The upper half fits a straight line, 250 of
    // travel for 6 dB, but the lower half does not: a line from -48 to 0 would give -24 at 250,
    // where the law gives -14.
    for (const Case c : {Case{0, -48, "-48 dB"}, Case{250, -14, "-14 dB"}, Case{500, 0, "+0 dB"}, Case{750, 6, "+6 dB"},
                         Case{1000, 12, "+12 dB"}}) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(vst3::ApplyValueControl(core(), ControlTag::kMasterVolume, c.value));
        EXPECT_EQ(core().Document().samplerDocument.master_output_db, c.db);
        EXPECT_EQ(editor.messages.statusName, "VOLUME");
        EXPECT_EQ(editor.messages.statusValue, c.shown);
        // And the knob shows the level where the law puts it.
        const double shown =
            vst3::ValueControlShownValue(core().Document().samplerDocument, 0, ControlTag::kMasterVolume).value();
        // The document holds whole decibels, so the position computed back from it can miss the
        // one that was set. In the upper half 12 dB share 500 of travel, which makes one decibel
        // about 42 wide.
        EXPECT_NEAR(shown, c.value, 20);
    }
}

TEST_F(ValueControlDispatch, OtherTagsAreLeftToTheRestOfValueChanged) {
    const PresetRecord before = core().Document().samplerDocument;
    const std::size_t steps = core().History().Size();
    // 6014, 6103, 6205 and 6302 sit one past the ends of the value ranges, while 1000 and 1205
    // belong to pads and mute chips, which are in the table but are not value controls.
    for (std::int32_t tag : {1000, 1205, 2000, 2013, 2040, 4000, 5007, 5009, 6014, 6103, 6205, 6302, 0, -1}) {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(vst3::ApplyValueControl(core(), tag, 1));
    }
    EXPECT_TRUE(ChangedKeys(before, core().Document().samplerDocument).empty());
    EXPECT_EQ(core().History().Size(), steps);
}

TEST_F(ValueControlDispatch, ShownValuesStayWithinWhatTheControlCanShow) {
    // Writing through this reference goes round the dispatch, which lets the record hold root keys
    // outside the control's 1 to 99.
    PresetRecord& preset = core().Document().samplerDocument;
    preset.slots[1].root_key = 0;
    EXPECT_EQ(vst3::ValueControlShownValue(preset, 1, ControlTag::kRootKey), 1);
    preset.slots[1].root_key = 120;
    EXPECT_EQ(vst3::ValueControlShownValue(preset, 1, ControlTag::kRootKey), 99);
    // The limit applies to the shown number alone; asking for it must not rewrite the record's
    // 120.
    EXPECT_EQ(preset.slots[1].root_key, 120);
    preset.slots[1].output_pan = 33;
    EXPECT_EQ(vst3::ValueControlShownValue(preset, 1, ControlTag::kSlotKnob + 12), 33);
    // A slot index with no slot behind it gives an empty optional, as does a tag that is not a
    // value control.
    EXPECT_EQ(vst3::ValueControlShownValue(preset, 6, ControlTag::kSlotKnob + 12), std::nullopt);
    EXPECT_EQ(vst3::ValueControlShownValue(preset, 1, ControlTag::kSlotMute), std::nullopt);
}

TEST(ControlTagTable, FamiliesCoverEveryTagOnceAndLeaveTheGapsEmpty) {
    // Each tag belongs to at most one entry.
    for (size_t i = 0; i < vst3::kControlTags.size(); ++i) {
        for (size_t j = i + 1; j < vst3::kControlTags.size(); ++j) {
            const auto& a = vst3::kControlTags[i];
            const auto& b = vst3::kControlTags[j];
            // An entry covers tag up to but not including tag + count: with tag 10 and count 3 it
            // holds 10, 11 and 12, and the next may start at 13. Two entries are apart when one
            // ends at or before the other's start.
            EXPECT_TRUE(a.tag + a.count <= b.tag || b.tag + b.count <= a.tag) << a.tag << " and " << b.tag;
        }
    }
    struct Range {
        std::int32_t first, last;
        vst3::ControlFamily family;
    };
    using F = vst3::ControlFamily;
    for (const Range r :
         {Range{1000, 1005, F::kSlotPad}, Range{1100, 1105, F::kRecordPad}, Range{1200, 1205, F::kMuteChip},
          Range{3100, 3106, F::kSequencerChip}, Range{3200, 3203, F::kSequencerChip},
          Range{3300, 3307, F::kSequencerChip}, Range{3400, 3407, F::kSequencerChip},
          Range{4001, 4018, F::kSequencerChip}, Range{6000, 6013, F::kSlotKnob}, Range{6100, 6102, F::kSlotSlider},
          Range{6200, 6204, F::kSlotMiniKnob}, Range{6300, 6301, F::kRecordingKnob}}) {
        for (std::int32_t tag = r.first; tag <= r.last; ++tag) {
            SCOPED_TRACE(tag);
            ASSERT_NE(FindControlTag(tag), nullptr);
            EXPECT_EQ(FindControlTag(tag)->family, r.family);
        }
    }
    for (std::int32_t tag = 5000; tag <= 5015; ++tag) EXPECT_NE(FindControlTag(tag), nullptr) << tag;
    // Mostly the first number after a run, such as 1006 after 1000 to 1005, so a count that is one
    // too large is caught.
    for (std::int32_t tag : {999,  1006, 1106, 1206, 2003, 2009, 2014, 2019, 2022, 2029, 2036,
                             2041, 3107, 3204, 3308, 3408, 4019, 5016, 6014, 6103, 6205, 6302})
        EXPECT_EQ(FindControlTag(tag), nullptr) << tag;
}

TEST(ControlTagTable, KnobsCarryTheirLookAndTheHostParameterBehindThem) {
    struct Case {
        int k;
        const char* label;
        std::uint32_t accent;
        std::int32_t ticks;
        SlotParam param;
    };
    for (const Case c :
         {Case{0, "OCTAVE", 0x6e7179ff, 5, SlotParam::kOctave}, Case{3, "SPEED", 0x64a5b6ff, 11, SlotParam::kSpeed},
          Case{8, "LPF", 0x429984ff, 11, SlotParam::kLpf}, Case{13, "LEVEL", 0xbcb6a3ff, 11, SlotParam::kLevel}}) {
        const vst3::ControlTagEntry* entry = vst3::SlotKnobEntry(c.k);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->label, c.label);
        EXPECT_EQ(entry->accent, c.accent);
        EXPECT_EQ(entry->ticks, c.ticks);
        EXPECT_EQ(entry->slotParam, static_cast<int>(c.param));
    }
    EXPECT_EQ(vst3::SlotKnobEntry(14), nullptr);
    EXPECT_EQ(FindValueControl(ControlTag::kInputLevel)->accent, 0xe0a15effu);
    EXPECT_EQ(FindValueControl(ControlTag::kStartSlider)->slotParam, static_cast<int>(SlotParam::kStart));
    // -1 marks a value control that the host has no parameter for.
    EXPECT_EQ(FindValueControl(ControlTag::kRandomStart)->slotParam, -1);
    SlotRecord slot;
    slot.output_pan = 77;
    // The result points into the slot that was passed in, and index 12 reaches output_pan. An
    // index outside the knobs gives null.
    ASSERT_NE(vst3::SlotKnobField(slot, 12), nullptr);
    EXPECT_EQ(*vst3::SlotKnobField(slot, 12), 77);
    EXPECT_EQ(vst3::SlotKnobField(slot, -1), nullptr);
}

}  // namespace
}  // namespace zelk::test
