// Every control's tag, and one table of what each tag stands for: the
// family of controls it belongs to and, for the value controls, the field
// it edits, its range, the default a double-click restores, its status-line
// text and a knob's look. The panel builders, valueChanged and the panel
// refresh all read this table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "document/preset_record.h"
#include "document/records/slot_params.h"

namespace zelk::vst3 {

// Tags are grouped in numbered blocks, and a family with several tags takes a base plus an index.
// A base therefore needs enough free numbers behind it: the slot pads at 1000 can run to 1099
// before they meet the record pads at 1100. FindControlTag returns the first row that holds a tag,
// so overlapping ranges would hide the later row.
struct ControlTag {
    // One per slot: add the slot index.
    static constexpr std::int32_t kSlotPad = 1000;
    static constexpr std::int32_t kRecordPad = 1100;
    static constexpr std::int32_t kMuteChip = 1200;
    // The selected slot's chips, displays and commands.
    static constexpr std::int32_t kSlotMute = 2000;
    static constexpr std::int32_t kSlotSolo = 2001;
    static constexpr std::int32_t kOutput = 2002;
    static constexpr std::int32_t kVoiceMode = 2010;
    static constexpr std::int32_t kLfoPhase = 2011;
    static constexpr std::int32_t kLfoTarget = 2012;
    static constexpr std::int32_t kLoopMode = 2013;
    // Channel and root key are value controls although their numbers lie among the chips, so the
    // table row, not the number range, has to tell the two kinds apart.
    static constexpr std::int32_t kChannel = 2020;
    static constexpr std::int32_t kRootKey = 2021;
    static constexpr std::int32_t kEditSample = 2030;
    static constexpr std::int32_t kCopySlot = 2031;
    static constexpr std::int32_t kClearSlot = 2032;
    static constexpr std::int32_t kLoadSample = 2033;
    static constexpr std::int32_t kSaveSample = 2034;
    static constexpr std::int32_t kSlotTitle = 2035;
    static constexpr std::int32_t kInputMode = 2040;
    // Sequencer chips: add the lane button, page, pattern or scene index.
    static constexpr std::int32_t kLaneChip = 3100;
    // Four tags, 3200 to 3203, one for each page of 16 steps.
    static constexpr std::int32_t kPageChip = 3200;
    static constexpr std::int32_t kPatternChip = 3300;
    static constexpr std::int32_t kSceneChip = 3400;
    // The row for this knob has no target, so FindValueControl answers null for it and the table
    // holds no range, field or status text.
    static constexpr std::int32_t kSwing = 4000;
    static constexpr std::int32_t kResync = 4001;
    static constexpr std::int32_t kLaunchResolution = 4002;
    static constexpr std::int32_t kSceneCopy = 4003;
    static constexpr std::int32_t kSceneSwap = 4004;
    static constexpr std::int32_t kPatternCopy = 4005;
    static constexpr std::int32_t kPatternSwap = 4006;
    static constexpr std::int32_t kClearPattern = 4007;
    static constexpr std::int32_t kLastA = 4008;
    static constexpr std::int32_t kLastL = 4009;
    static constexpr std::int32_t kStepLength = 4010;
    static constexpr std::int32_t kDirection = 4011;
    static constexpr std::int32_t kDoublePattern = 4012;
    static constexpr std::int32_t kHalvePattern = 4013;
    static constexpr std::int32_t kTransposeUp = 4014;
    static constexpr std::int32_t kTransposeDown = 4015;
    static constexpr std::int32_t kShiftLeft = 4016;
    static constexpr std::int32_t kShiftRight = 4017;
    static constexpr std::int32_t kChordMemory = 4018;
    // Top bar and text fields.
    static constexpr std::int32_t kPresetsLoad = 5000;
    static constexpr std::int32_t kPresetsSave = 5001;
    static constexpr std::int32_t kMainMenu = 5002;
    static constexpr std::int32_t kUndo = 5003;
    static constexpr std::int32_t kRedo = 5004;
    static constexpr std::int32_t kSequencer = 5005;
    static constexpr std::int32_t kStepRecord = 5006;
    static constexpr std::int32_t kFollowSlot = 5007;
    // A value control among the top bar chips: its row comes from MasterKnob, so FindValueControl
    // finds it, while the chips around it answer null.
    static constexpr std::int32_t kMasterVolume = 5008;
    static constexpr std::int32_t kPresetNameField = 5009;
    static constexpr std::int32_t kSampleNameField = 5010;
    static constexpr std::int32_t kPromptField = 5011;
    static constexpr std::int32_t kExitMidiLearn = 5012;
    // Its row has the same family and meaning as that of kPresetsLoad, under a tag of its own.
    static constexpr std::int32_t kPresetNameButton = 5013;
    static constexpr std::int32_t kSceneNameField = 5014;
    static constexpr std::int32_t kAllSoloOff = 5015;
    // The selected slot's value controls: add the knob row.
    static constexpr std::int32_t kSlotKnob = 6000;
    // The three sliders hold sample positions in per mille, 0 to 1000.
    static constexpr std::int32_t kStartSlider = 6100;
    static constexpr std::int32_t kEndSlider = 6101;
    static constexpr std::int32_t kLoopSlider = 6102;
    static constexpr std::int32_t kRandomStart = 6200;
    static constexpr std::int32_t kCrossfade = 6201;
    static constexpr std::int32_t kVelToLpf = 6202;
    static constexpr std::int32_t kVelToLevel = 6203;
    static constexpr std::int32_t kPortamento = 6204;
    static constexpr std::int32_t kInputLevel = 6300;
    static constexpr std::int32_t kMonitorLevel = 6301;
};

// Has to match the SlotKnob rows of the table, which are numbered 0 to 13 without gaps. A row
// numbered past the count would be out of reach of SlotKnobEntry, though FindControlTag would
// still find it by tag; a count past the last row would make SlotKnobEntry answer null for the
// missing ones.
inline constexpr int kSlotKnobCount = 14;

// The family groups tags by the kind of control and the work behind it. It does not decide whether
// a tag has a value to edit; that is the entry's target.
enum class ControlFamily {
    kSlotPad,
    kRecordPad,
    kMuteChip,
    kSlotChip,     // a chip of the selected slot's settings
    kSlotCommand,  // a chip that runs a command on the selected slot
    kSlotTitle,
    kInputToggle,
    kSequencerChip,
    kSwingKnob,
    kTopBarChip,
    kTextField,
    // The value controls.
    kSlotKnob,
    // Sample start, end and loop point. Their rows have host parameters but no double-click
    // default.
    kSlotSlider,
    // The rows of this family have a default but no host parameter, and they carry no label,
    // accent or ticks.
    kSlotMiniKnob,
    // Channel and root key, with neither a default nor a host parameter.
    kSlotSegment,
    // These knobs edit fields of the preset record itself, so their value does not depend on the
    // selected slot.
    kRecordingKnob,
    // One row only, and the only one whose value has no document field behind it.
    kMasterKnob,
};

// What a value control writes.
enum class ValueTarget { kNone, kSlotField, kRecordingField, kMasterLevel };

// How the status line prints a value control's value.
enum class StatusFormat {
    // Rows made by Family alone keep this, since they have no value to print.
    kNone,
    kDecimal,   // "72"
    // A field value of 503 is the one that reads as 50.3%.
    kPerMille,  // per mille shown as percent: "50.3%"
    kDecibels,  // "+6 dB"
};

// One row of the table. The initial values describe a tag without a value: no target, both member
// pointers null and an empty range. A row sets at most one of slotField and recordingField, and
// target says which one ValueControlField may follow. The text views point at string literals, so
// a copied row stays valid.
struct ControlTagEntry {
    std::int32_t tag = 0;
    std::int32_t count = 1;  // tags tag .. tag + count - 1
    // Every helper that builds a row sets the family, so this initial value does not reach the
    // table.
    ControlFamily family = ControlFamily::kSlotChip;
    std::string_view meaning;
    // Value controls only.
    ValueTarget target = ValueTarget::kNone;
    // A pointer to member and not an address, so one row serves all slots; the slot is supplied
    // when the field is looked up.
    std::int32_t SlotSettings::*slotField = nullptr;
    // Applied to the preset record directly, without a slot index.
    std::int32_t PresetRecord::*recordingField = nullptr;
    // The range is in the units of the stored field and may go below zero, as with FINE at -50 to
    // 50. It describes what the control offers, not what the document can hold, so a stored value
    // may lie outside it.
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    // ValueControlDefault also needs slotField, so setting this on a recording or master row would
    // still give no default.
    bool hasDefault = false;  // a double-click restores a fresh slot's value
    int slotParam = -1;       // the host parameter behind the field, -1 for none
    std::string_view statusName;
    StatusFormat format = StatusFormat::kNone;
    // Knobs only: the label above it, the body colour (0xRRGGBBAA) and the tick dots.
    std::string_view label;
    std::uint32_t accent = 0;
    // Not tied to the number of values: OCTAVE has 5 dots for its 5 values from -2 to 2, but
    // COARSE has 11 for the 25 values from -12 to 12.
    std::int32_t ticks = 0;

    // The end is exclusive: the row with tag 3300 and count 8 holds 3300 to 3307, and 3308 is
    // outside. The index within the family is t - tag, so 3305 is index 5.
    constexpr bool Holds(std::int32_t t) const { return t >= tag && t < tag + count; }
    // Tests the target because a family name can mislead: the swing knob is a knob, yet it is no
    // value control in this table.
    constexpr bool IsValueControl() const { return target != ValueTarget::kNone; }
};

namespace control_tag_rows {

// The start of every row; the other helpers call it and then add their fields. A row made by this
// alone keeps target kNone, so FindValueControl skips it and its range and pointers mean nothing.
constexpr ControlTagEntry Family(std::int32_t tag, std::int32_t count, ControlFamily family, std::string_view meaning) {
    ControlTagEntry e;
    e.tag = tag;
    e.count = count;
    e.family = family;
    e.meaning = meaning;
    return e;
}

// The row stores an int so that -1 can stand for no parameter, which makes this conversion
// necessary.
constexpr int Param(SlotParam p) { return static_cast<int>(p); }

// Builds a row that edits one field of the slot. The count is fixed at 1 because a row has a
// single field pointer and could not tell several tags apart. Label, accent and ticks stay empty
// unless SlotKnob fills them in.
constexpr ControlTagEntry SlotValue(std::int32_t tag, ControlFamily family, std::string_view meaning,
                                    std::int32_t SlotSettings::*field, std::int32_t minimum, std::int32_t maximum,
                                    bool hasDefault, int slotParam, std::string_view statusName, StatusFormat format) {
    ControlTagEntry e = Family(tag, 1, family, meaning);
    // Target and field belong together: without the field, ValueControlField would answer null and
    // SlotKnobField would follow a null member pointer.
    e.target = ValueTarget::kSlotField;
    e.slotField = field;
    e.minimum = minimum;
    e.maximum = maximum;
    e.hasDefault = hasDefault;
    e.slotParam = slotParam;
    e.statusName = statusName;
    e.format = format;
    return e;
}

// A knob of the selected slot's settings rows: its label is its status name.
constexpr ControlTagEntry SlotKnob(int k, std::string_view label, std::int32_t SlotSettings::*field,
                                   std::int32_t minimum, std::int32_t maximum, std::uint32_t accent, std::int32_t ticks,
                                   SlotParam param) {
    // Row k gets tag 6000 + k, so PAN with k = 12 is 6012. Each of these knobs has a default, a
    // host parameter and a plain decimal status text, which is why none of the three can be chosen
    // by the caller.
    ControlTagEntry e = SlotValue(ControlTag::kSlotKnob + k, ControlFamily::kSlotKnob, "slot setting", field, minimum,
                                  maximum, true, Param(param), label, StatusFormat::kDecimal);
    e.label = label;
    e.accent = accent;
    e.ticks = ticks;
    return e;
}

// Builds a knob for a field of the preset record. It leaves hasDefault false and slotParam at -1,
// so ValueControlDefault answers nothing for it and no host parameter is named.
constexpr ControlTagEntry RecordingKnob(std::int32_t tag, std::string_view meaning, std::int32_t PresetRecord::*field,
                                        std::string_view label, std::uint32_t accent, std::string_view statusName) {
    ControlTagEntry e = Family(tag, 1, ControlFamily::kRecordingKnob, meaning);
    e.target = ValueTarget::kRecordingField;
    // slotField stays null; ValueControlField takes the recording branch and ignores the slot
    // index it is given.
    e.recordingField = field;
    // The minimum keeps its initial 0, which gives a range of 0 to 100.
    e.maximum = 100;
    e.statusName = statusName;
    e.format = StatusFormat::kDecimal;
    e.label = label;
    e.accent = accent;
    e.ticks = 11;
    return e;
}

// Sets neither member pointer, so ValueControlField answers null for this row. Code that goes
// through all value controls has to treat the master level apart instead of following a field.
constexpr ControlTagEntry MasterKnob() {
    ControlTagEntry e = Family(ControlTag::kMasterVolume, 1, ControlFamily::kMasterKnob, "master volume");
    e.target = ValueTarget::kMasterLevel;
    // The knob runs on its own scale of 0 to 1000 while the status line shows decibels, so the raw
    // number is not the one printed.
    e.maximum = 1000;
    e.statusName = "VOLUME";
    e.format = StatusFormat::kDecibels;
    return e;
}

// Read as red, green, blue and alpha: 6e, 71 and 79 make the colour, and ff makes it opaque.
constexpr std::uint32_t kTuneAccent = 0x6e7179ff;
constexpr std::uint32_t kLfoAccent = 0x64a5b6ff;
// Shared by the filter knobs and by ATTACK and RELEASE, so a change here recolours all five.
constexpr std::uint32_t kFilterAccent = 0x429984ff;
constexpr std::uint32_t kOutputAccent = 0xbcb6a3ff;
constexpr std::uint32_t kInputAccent = 0xe0a15eff;
// Has the same value as kOutputAccent, but only the MONITOR knob uses it; changing one leaves the
// knobs of the other as they are.
constexpr std::uint32_t kMonitorAccent = 0xbcb6a3ff;

using F = ControlFamily;
using S = SlotSettings;
using T = ControlTag;
using enum SlotParam;

}  // namespace control_tag_rows

// Built at compile time by a lambda that is called on the spot. The array takes its length from
// the rows, so a new row needs no count to be updated. Lookups go from top to bottom and stop at
// the first match, so the order of rows has no effect as long as their ranges stay apart. A tag
// constant without a row here is unknown to FindControlTag.
inline constexpr std::array kControlTags = [] {
    using namespace control_tag_rows;
    // The element type is deduced too, so each row has to be a ControlTagEntry. The short names
    // come from the using directive and stay inside this lambda: plain kStart is a host parameter,
    // T::kStartSlider a tag.
    return std::array{
        Family(T::kSlotPad, kSlotCount, F::kSlotPad, "select slot s; target of the copy-slot mode"),
        Family(T::kRecordPad, kSlotCount, F::kRecordPad, "record into slot s while held"),
        Family(T::kMuteChip, kSlotCount, F::kMuteChip, "mute slot s"),
        Family(T::kSlotMute, 1, F::kSlotChip, "mute of the selected slot"),
        Family(T::kSlotSolo, 1, F::kSlotChip, "solo of the selected slot"),
        Family(T::kOutput, 1, F::kSlotChip, "output bus of the selected slot"),
        Family(T::kVoiceMode, 1, F::kSlotChip, "voice mode"),
        Family(T::kLfoPhase, 1, F::kSlotChip, "LFO phase mode"),
        Family(T::kLfoTarget, 1, F::kSlotChip, "LFO target"),
        Family(T::kLoopMode, 1, F::kSlotChip, "loop mode"),
        SlotValue(T::kChannel, F::kSlotSegment, "MIDI channel of the selected slot", &S::channel, 1, 16, false, -1,
                  "MIDI CHANNEL", StatusFormat::kDecimal),
        // The display has two digits; the field itself holds 0..127.
        SlotValue(T::kRootKey, F::kSlotSegment, "root key of the selected slot", &S::root_key, 1, 99, false, -1,
                  "ROOT KEY", StatusFormat::kDecimal),
        Family(T::kEditSample, 1, F::kSlotCommand, "open or close the sample editor"),
        Family(T::kCopySlot, 1, F::kSlotCommand, "copy-slot mode"),
        Family(T::kClearSlot, 1, F::kSlotCommand, "reset the selected slot"),
        Family(T::kLoadSample, 1, F::kSlotCommand, "open or close the sample browser"),
        Family(T::kSaveSample, 1, F::kSlotCommand, "save the slot's sample as WAV"),
        Family(T::kSlotTitle, 1, F::kSlotTitle, "plays the selected slot's root key while pressed"),
        Family(T::kInputMode, 1, F::kInputToggle, "recording input mode"),
        Family(T::kLaneChip, 7, F::kSequencerChip, "lane shown in the bar lane"),
        Family(T::kPageChip, 4, F::kSequencerChip, "page of 16 steps"),
        Family(T::kPatternChip, 8, F::kSequencerChip, "pattern of the selected track"),
        Family(T::kSceneChip, 8, F::kSequencerChip, "scene"),
        Family(T::kSwing, 1, F::kSwingKnob, "swing"),
        Family(T::kResync, 1, F::kSequencerChip, "request a resync"),
        Family(T::kLaunchResolution, 1, F::kSequencerChip, "scene-launch resolution menu"),
        Family(T::kSceneCopy, 1, F::kSequencerChip, "scene copy mode"),
        Family(T::kSceneSwap, 1, F::kSequencerChip, "scene swap mode"),
        Family(T::kPatternCopy, 1, F::kSequencerChip, "pattern copy mode"),
        Family(T::kPatternSwap, 1, F::kSequencerChip, "pattern swap mode"),
        Family(T::kClearPattern, 1, F::kSequencerChip, "clear the current pattern"),
        Family(T::kLastA, 1, F::kSequencerChip, "lane length edit mode (all lanes)"),
        Family(T::kLastL, 1, F::kSequencerChip, "lane length edit mode (one lane)"),
        Family(T::kStepLength, 1, F::kSequencerChip, "step length menu"),
        Family(T::kDirection, 1, F::kSequencerChip, "direction menu"),
        Family(T::kDoublePattern, 1, F::kSequencerChip, "double the pattern"),
        Family(T::kHalvePattern, 1, F::kSequencerChip, "halve the pattern"),
        Family(T::kTransposeUp, 1, F::kSequencerChip, "transpose the pattern up"),
        Family(T::kTransposeDown, 1, F::kSequencerChip, "transpose the pattern down"),
        Family(T::kShiftLeft, 1, F::kSequencerChip, "shift the pattern left"),
        Family(T::kShiftRight, 1, F::kSequencerChip, "shift the pattern right"),
        Family(T::kChordMemory, 1, F::kSequencerChip, "chord memory panel"),
        Family(T::kPresetsLoad, 1, F::kTopBarChip, "preset browser (load)"),
        Family(T::kPresetsSave, 1, F::kTopBarChip, "preset browser (save)"),
        Family(T::kMainMenu, 1, F::kTopBarChip, "main menu"),
        Family(T::kUndo, 1, F::kTopBarChip, "undo"),
        Family(T::kRedo, 1, F::kTopBarChip, "redo"),
        Family(T::kSequencer, 1, F::kTopBarChip, "show or hide the sequencer"),
        Family(T::kStepRecord, 1, F::kTopBarChip, "STEP REC"),
        Family(T::kFollowSlot, 1, F::kTopBarChip, "follow the selected slot"),
        MasterKnob(),
        Family(T::kPresetNameField, 1, F::kTextField, "preset name field of the preset browser"),
        Family(T::kSampleNameField, 1, F::kTextField, "NAME field of the sample editor"),
        Family(T::kPromptField, 1, F::kTextField, "prompt field of the modal box"),
        Family(T::kExitMidiLearn, 1, F::kTopBarChip, "leave MIDI learn"),
        Family(T::kPresetNameButton, 1, F::kTopBarChip, "preset browser (load)"),
        Family(T::kSceneNameField, 1, F::kTextField, "name field of the scene editor"),
        Family(T::kAllSoloOff, 1, F::kTopBarChip, "all solo off"),
        SlotKnob(0, "OCTAVE", &S::octave, -2, 2, kTuneAccent, 5, kOctave),
        SlotKnob(1, "COARSE", &S::coarse, -12, 12, kTuneAccent, 11, kCoarse),
        SlotKnob(2, "FINE", &S::fine, -50, 50, kTuneAccent, 11, kFine),
        SlotKnob(3, "SPEED", &S::lfo_rate, 0, 100, kLfoAccent, 11, kSpeed),
        SlotKnob(4, "DEPTH", &S::lfo_depth, 0, 100, kLfoAccent, 11, kDepth),
        SlotKnob(5, "DELAY", &S::lfo_delay, 0, 100, kLfoAccent, 11, kDelay),
        SlotKnob(6, "HPF", &S::filter_hpf, 0, 100, kFilterAccent, 11, kHpf),
        SlotKnob(7, "GAIN", &S::filter_gain, 0, 100, kFilterAccent, 11, kGain),
        SlotKnob(8, "LPF", &S::filter_lpf, 0, 100, kFilterAccent, 11, kLpf),
        SlotKnob(9, "ATTACK", &S::env_attack, 0, 100, kFilterAccent, 11, kAttack),
        SlotKnob(10, "RELEASE", &S::env_release, 0, 100, kFilterAccent, 11, kRelease),
        SlotKnob(11, "SPREAD", &S::output_spread, -50, 50, kOutputAccent, 11, kSpread),
        SlotKnob(12, "PAN", &S::output_pan, 0, 100, kOutputAccent, 11, kPan),
        SlotKnob(13, "LEVEL", &S::output_level, 0, 100, kOutputAccent, 11, kLevel),
        SlotValue(T::kStartSlider, F::kSlotSlider, "sample start", &S::sample_start_pm, 0, 1000, false, Param(kStart),
                  "START", StatusFormat::kPerMille),
        SlotValue(T::kEndSlider, F::kSlotSlider, "sample end", &S::sample_end_pm, 0, 1000, false, Param(kEnd), "END",
                  StatusFormat::kPerMille),
        SlotValue(T::kLoopSlider, F::kSlotSlider, "loop point", &S::sample_loop_pm, 0, 1000, false, Param(kLoop),
                  "LOOP", StatusFormat::kPerMille),
        SlotValue(T::kRandomStart, F::kSlotMiniKnob, "random start", &S::random_start_perc, 0, 100, true, -1,
                  "RANDOM START", StatusFormat::kDecimal),
        SlotValue(T::kCrossfade, F::kSlotMiniKnob, "loop crossfade", &S::loop_crossfade_perc, 0, 100, true, -1,
                  "X-FADE", StatusFormat::kDecimal),
        SlotValue(T::kVelToLpf, F::kSlotMiniKnob, "velocity to low-pass", &S::filter_vel_to_lpf, 0, 100, true, -1,
                  "VEL > LPF", StatusFormat::kDecimal),
        SlotValue(T::kVelToLevel, F::kSlotMiniKnob, "velocity to level", &S::vel_to_level, 0, 100, true, -1,
                  "VEL > LEVEL", StatusFormat::kDecimal),
        SlotValue(T::kPortamento, F::kSlotMiniKnob, "portamento time", &S::portamento_time, 0, 100, true, -1,
                  "PORTAMENTO", StatusFormat::kDecimal),
        RecordingKnob(T::kInputLevel, "recording input level", &PresetRecord::rec_input_level, "INPUT", kInputAccent,
                      "REC INPUT"),
        RecordingKnob(T::kMonitorLevel, "monitor level", &PresetRecord::rec_monitor_level, "MONITOR", kMonitorAccent,
                      "MONITOR INPUT"),
    };
}();

// The entry holding tag; null for tags no control carries.
const ControlTagEntry* FindControlTag(std::int32_t tag);
// The entry of a value control; null for every other tag.
const ControlTagEntry* FindValueControl(std::int32_t tag);

// The default a double-click restores: the field of a fresh slot.
std::optional<std::int32_t> ValueControlDefault(const ControlTagEntry& entry);
// The document field a value control edits in slot (the selected one for
// slot fields); null for the master level, which is not stored as the
// control's value, and for tags that are no value control.
std::int32_t* ValueControlField(PresetRecord& preset, int slot, const ControlTagEntry& entry);
// Answers null in the same cases as the overload above, for callers that only read the preset.
const std::int32_t* ValueControlField(const PresetRecord& preset, int slot, const ControlTagEntry& entry);
// The slot knob of row k (0..13) and the field it edits; null outside 0..13.
const ControlTagEntry* SlotKnobEntry(int k);
// Takes the slot record itself instead of a preset and an index, so it also works on a record that
// is in no preset. The pointer leads into that record and must not outlive it.
std::int32_t* SlotKnobField(SlotRecord& slot, int k);

}  // namespace zelk::vst3
