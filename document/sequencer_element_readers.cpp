// Readers of the scene, track, pattern and lane objects.
#include <algorithm>

#include "document/identifiers.h"
#include "document/json_readers.h"
#include "document/sequencer_json_reader.h"
#include "document/text_utils.h"

namespace zelk {
namespace {

using nlohmann::json;

// Upper bound for the live controller and portamento values, which are clamped to 0..127 instead
// of refused. The channel and the two controller numbers are taken as they come.
constexpr int kMidiValueMax = 127;
constexpr std::string_view kSceneNameSpace = " \t\n\r";

// Collects the entries as written, without a range check; ParseSceneJson decides later which
// numbers count. A missing or null member is a scene without choices, but another non-array value
// or an element that is neither null nor a readable number fails the scene.
bool ReadScenePatterns(const json& object, std::vector<std::optional<int32_t>>& collected) {
    const json* patterns = FindJsonMember(object, "patterns");
    if (patterns == nullptr || patterns->is_null()) return true;
    if (!patterns->is_array()) return false;
    for (const json& element : *patterns) {
        int32_t number = 0;
        if (element.is_null()) {
            // The empty entry holds the place of its track. Skipping it would shift the later
            // numbers to the wrong tracks.
            collected.emplace_back();
        } else if (JsonToInt32(element, number)) {
            collected.emplace_back(number);
        } else {
            return false;
        }
    }
    return true;
}

// Reads the object form of a scene. The name may be missing, but if present it must be a string,
// so a null name fails, while a null chord counts as no chord.
bool ReadSceneObject(const json& value, SequencerScene& scene, std::vector<std::optional<int32_t>>& collected) {
    if (const json* name = FindJsonMember(value, "name")) {
        if (!name->is_string()) return false;
        scene.name = name->get_ref<const std::string&>();
    }
    const json* chord = FindJsonMember(value, "chord");
    if (chord != nullptr && !chord->is_null() && !ReadJsonIntList(*chord, scene.chord)) return false;
    return ReadScenePatterns(value, collected);
}

// Both targets share one flag, which the name mapping clears and does not set again. An unknown
// name for the first target therefore still fails the track after the second one was read well. A
// missing key keeps the track's present target.
bool ReadControlTargets(const json& value, SequencerTrack& track) {
    bool found = true;
    for (auto [key, field] : {std::pair{"control_a_target", &track.control_a_target},
                              std::pair{"control_b_target", &track.control_b_target}}) {
        const json* member = FindJsonMember(value, key);
        if (member == nullptr) continue;
        if (!member->is_string()) return false;
        *field = ControlTargetFromName(member->get_ref<const std::string&>(), found);
    }
    return found;
}

void ReadAccentColor(const json& value, SequencerTrack& track) {
    int32_t color = kFallbackAccentColor;
    // The second spelling is tried only if the first gives no number. The clamp then turns a
    // negative colour into 0 and anything above 0xFFFFFF into 0xFFFFFF.
    if (!TryReadJsonInt(value, "accent_color", color)) TryReadJsonInt(value, "accentColorHex", color);
    track.accent_color = std::clamp(color, 0, kMaxAccentColor);
}

// Step 2 of the track: identity, flags and the required numbers.
bool ReadTrackScalars(const json& value, SequencerTrack& track) {
    // A track without a readable id gets a fresh one, so reading the same text twice can give two
    // different ids. The name has no such substitute and its absence fails the track.
    if (!ReadJsonString(value, "id", track.id)) track.id = MakeUuidV4();
    if (!ReadJsonString(value, "name", track.name)) return false;
    ReadJsonBool(value, "mute", track.mute);
    ReadJsonBool(value, "solo", track.solo);
    ReadAccentColor(value, track);
    ReadJsonInt(value, "liveCCA", track.liveCCA);
    ReadJsonInt(value, "liveCCB", track.liveCCB);
    track.liveCCA = std::clamp(track.liveCCA, 0, kMidiValueMax);
    track.liveCCB = std::clamp(track.liveCCB, 0, kMidiValueMax);
    ReadJsonBool(value, "chromatic", track.chromatic);
    if (!TryReadJsonInt(value, "octave", track.octave) || !TryReadJsonInt(value, "transpose", track.transpose)) {
        return false;
    }
    const json* chord = FindJsonMember(value, "outputChord");
    if (chord == nullptr || !ReadJsonIntList(*chord, track.outputChord)) return false;
    ReadJsonBool(value, "poly", track.poly);
    if (!TryReadJsonInt(value, "midiOutputChannel", track.midiOutputChannel)) return false;
    ReadJsonInt(value, "midiOutOffsetMs", track.midiOutOffsetMs);
    // Out-of-range offsets are pulled to the limit and not refused: 350 becomes 200 and -350
    // becomes -200.
    track.midiOutOffsetMs = std::clamp(track.midiOutOffsetMs, -kMidiOutOffsetMsLimit, kMidiOutOffsetMsLimit);
    return TryReadJsonInt(value, "ccA", track.ccA) && TryReadJsonInt(value, "ccB", track.ccB);
}

void ReadPortamento(const json& value, SequencerTrack& track) {
    for (auto [key, field] :
         {std::pair{"portamentoCC", &track.portamentoCC}, std::pair{"portamentoOnValue", &track.portamentoOnValue},
          std::pair{"portamentoOffValue", &track.portamentoOffValue}}) {
        ReadJsonInt(value, key, *field);
        *field = std::clamp(*field, 0, kMidiValueMax);
    }
}

// Fills two lists in step: presence[i] tells which lanes the JSON named for track.patterns[i]. The
// migrations and RestoreMissingLanes pair them by index, so a pattern must not be added without
// its flags. One bad pattern fails the whole track.
bool ReadTrackPatterns(const json& value, SequencerTrack& track, std::vector<LanePresence>& presence) {
    const json* patterns = FindJsonMember(value, "patterns");
    if (patterns == nullptr || !patterns->is_array()) return false;
    track.patterns.clear();
    presence.clear();
    for (const json& element : *patterns) {
        SequencerPattern pattern;
        LanePresence flags{};
        if (!ParsePatternJson(element, pattern, flags)) return false;
        track.patterns.push_back(std::move(pattern));
        presence.push_back(flags);
    }
    return true;
}

// A lane name that is not known is an error and not skipped. The flag is set only after the lane
// parsed, because a set flag stops RestoreMissingLanes from putting the default lane there.
bool ReadNamedLane(std::string_view name, const json& laneValue, SequencerPattern& pattern, LanePresence& presence) {
    const int type = LaneTypeFromName(name);
    if (type < 0 || !ParseLaneJson(laneValue, pattern.lanes[static_cast<size_t>(type)])) return false;
    presence[static_cast<size_t>(type)] = true;
    return true;
}

// Accepts two layouts: an array that alternates name and lane object, which is what PatternToJson
// writes, and an object keyed by lane name. An array of three elements fails at once, since its
// last name would have no lane and lanes[i + 1] would lie past the end.
bool ReadPatternLanes(const json& lanes, SequencerPattern& pattern, LanePresence& presence) {
    if (lanes.is_array()) {
        if (lanes.size() % 2 != 0) return false;
        for (size_t i = 0; i < lanes.size(); i += 2) {
            if (!lanes[i].is_string()) return false;
            if (!ReadNamedLane(lanes[i].get_ref<const std::string&>(), lanes[i + 1], pattern, presence)) return false;
        }
        return true;
    }
    if (lanes.is_object()) {
        for (const auto& [name, laneValue] : lanes.items()) {
            if (!ReadNamedLane(name, laneValue, pattern, presence)) return false;
        }
        return true;
    }
    return false;
}

}  // namespace

// A bare array is a scene that has only a chord; its name stays as the caller passed it and no
// track gets a pattern. Both forms then go through the same trimming and range check.
bool ParseSceneJson(const json& value, SequencerScene& scene) {
    std::vector<std::optional<int32_t>> collected;
    if (value.is_array()) {
        if (!ReadJsonIntList(value, scene.chord)) return false;
    } else if (!value.is_object() || !ReadSceneObject(value, scene, collected)) {
        return false;
    }
    // Trimming comes before the cut so that leading blanks do not use up the 30 bytes allowed for
    // the name.
    TrimBytes(scene.name, kSceneNameSpace);
    scene.name = CutUtf8(scene.name, kSceneNameMaxBytes);
    // Each slot is written, so short lists leave the remaining tracks without a choice and surplus
    // entries are dropped. For example [3, null, 0] gives 3 for the first track and nothing for
    // the others, because 0 is below the 1-based range.
    for (size_t t = 0; t < scene.patterns.size(); ++t) {
        const bool chosen =
            t < collected.size() && collected[t] && *collected[t] >= 1 && *collected[t] <= kPatternCount;
        scene.patterns[t] = chosen ? collected[t] : std::nullopt;
    }
    return true;
}

bool ParseTrackJson(const json& value, SequencerTrack& track, std::vector<LanePresence>& presence) {
    if (!value.is_object() || !ReadTrackScalars(value, track) || !ReadControlTargets(value, track)) return false;
    ReadPortamento(value, track);
    const json* fill = FindJsonMember(value, "fillEmpty");
    if (fill == nullptr || !fill->is_string()) return false;
    bool found = true;
    track.fillEmpty = FillModeFromName(fill->get_ref<const std::string&>(), found);
    if (!found || !ReadTrackPatterns(value, track, presence)) return false;
    // A resolution on the track itself overrides the one each pattern has just read, so this step
    // must follow ReadTrackPatterns.
    int32_t resolution = 0;
    if (TryReadJsonInt(value, "resolution", resolution)) {
        for (SequencerPattern& pattern : track.patterns) pattern.resolution = NormalizeResolution(resolution);
    }
    return true;
}

bool ParsePatternJson(const json& value, SequencerPattern& pattern, LanePresence& presence) {
    const json* lanes = FindJsonMember(value, "lanes");
    if (lanes == nullptr) return false;
    // Flags left from an earlier use would make missing lanes look named, and they would then not
    // be restored.
    presence.fill(false);
    if (!ReadPatternLanes(*lanes, pattern, presence)) return false;
    const json* direction = FindJsonMember(value, "direction");
    // A missing or non-string direction does not fail the pattern. It is looked up as empty text
    // and the name mapping decides the result.
    pattern.direction = LaneDirectionFromName(direction != nullptr && direction->is_string()
                                                  ? std::string_view(direction->get_ref<const std::string&>())
                                                  : std::string_view{});
    int32_t resolution = kDefaultResolution;
    pattern.resolution =
        TryReadJsonInt(value, "resolution", resolution) ? NormalizeResolution(resolution) : kDefaultResolution;
    return true;
}

// The first element alone picks the form. A list starting with a number is read as one value per
// step; otherwise each element must be a list of notes. For example [[60, 64], [], [62]] gives the
// steps 60, 0, 62 and the note lists {60, 64}, {0}, {62}. An empty steps array takes the second
// path and ends with both lists empty.
bool ParseLaneJson(const json& value, SequencerLane& lane) {
    const json* steps = FindJsonMember(value, "steps");
    if (!TryReadJsonInt(value, "lastStep", lane.lastStep) || steps == nullptr || !steps->is_array()) return false;
    if (!steps->empty() && !steps->front().is_array()) {
        lane.hasStepNotes = false;
        lane.stepNotes.clear();
        return ReadJsonIntList(*steps, lane.steps);
    }
    lane.steps.clear();
    lane.stepNotes.clear();
    lane.hasStepNotes = true;
    lane.steps.reserve(steps->size());
    lane.stepNotes.reserve(steps->size());
    for (const json& element : *steps) {
        std::vector<int32_t> notes;
        if (!ReadJsonIntList(element, notes)) return false;
        // An empty chord becomes a single 0, so front() below has an element to return and both
        // lists grow by one entry per step.
        if (notes.empty()) notes.push_back(0);
        lane.steps.push_back(notes.front());
        lane.stepNotes.push_back(std::move(notes));
    }
    return true;
}

bool ParseTrackJsonWithDefaults(const json& value, SequencerTrack& track) {
    std::vector<LanePresence> presence;
    if (!ParseTrackJson(value, track, presence)) return false;
    // The fix lane is included because no migration runs on this path to build one.
    RestoreMissingLanes(track, presence, /*includeFix=*/true);
    return true;
}

}  // namespace zelk
