/*
 * Builds the JSON tree for a sequencer document from the inside out: lanes into patterns, patterns
 * into tracks, and scenes and tracks into the root object, which is then dumped as text. Several
 * numbers are clamped or normalized on the way out, with the same limits the reader applies, and
 * the record itself stays unchanged. To keep the text short, lanes equal to their default are left
 * out and lanes of single notes are written as plain numbers. Both savings depend on the reader:
 * it restores unnamed lanes and tells the two step forms apart by the first element.
 */
#include "document/sequencer_json_writer.h"

#include <algorithm>

#include "document/identifiers.h"
#include "document/json_text.h"
#include "document/text_utils.h"

namespace zelk {
namespace {

using nlohmann::json;

constexpr int kMidiValueMax = 127;

// Starting from an explicit array makes an empty list come out as [] and not as null, which the
// reader would not accept where it asks for an array.
json IntList(const std::vector<int32_t>& values) {
    json list = json::array();
    for (int32_t v : values) list.push_back(v);
    return list;
}

// Applies the reader's rule on a copy: one index per track, at most six, zeros for missing ones.
// With two tracks {3} is written as [3, 0], and a negative index is written as 0.
json CurrentPatternIndices(const std::vector<int32_t>& indices, size_t trackCount) {
    std::vector<int32_t> written = indices;
    written.resize(std::min<size_t>(trackCount, kMaxTrackPatternIndices), 0);
    for (int32_t& index : written) index = std::clamp(index, 0, kPatternCount - 1);
    return IntList(written);
}

// The chord form is needed only when some step is not a single note.
bool NeedsChordForm(const SequencerLane& lane) {
    if (!lane.hasStepNotes) return false;
    for (size_t i = 0; i < lane.steps.size(); ++i) {
        if (LaneStepNotes(lane, i).size() != 1) return true;
    }
    return false;
}

}  // namespace

// One chord switches the whole lane to lists, because the reader chooses the form by the first
// element. Steps 60 and 62 with single notes give [60, 62]; if the first step also holds 64, the
// result is [[60, 64], [62]]. The last step is written unclamped, as the reader also keeps it.
json LaneToJson(const SequencerLane& lane) {
    json object = json::object();
    object["lastStep"] = lane.lastStep;
    if (!NeedsChordForm(lane)) {
        object["steps"] = IntList(lane.steps);
        return object;
    }
    json steps = json::array();
    for (size_t i = 0; i < lane.steps.size(); ++i) {
        std::vector<int32_t> notes = LaneStepNotes(lane, i);
        // The step value wins over the first note of its list, so a list that has drifted from the
        // value is written in agreement with it.
        notes.front() = lane.steps[i];
        steps.push_back(IntList(notes));
    }
    object["steps"] = std::move(steps);
    return object;
}

json PatternToJson(const SequencerPattern& pattern) {
    json lanes = json::array();
    for (int type = 0; type < kLaneCount; ++type) {
        const SequencerLane& lane = pattern.lanes[static_cast<size_t>(type)];
        // The reader restores a missing lane as its default; the fix lane
        // is always written because old documents rebuild a missing one.
        if (type != kLaneFix && IsDefaultLane(lane, type)) continue;
        // Name and lane must be pushed as a pair, in this order. The reader refuses an array of
        // odd length and takes each even position as a name.
        lanes.push_back(LaneTypeName(type));
        lanes.push_back(LaneToJson(lane));
    }
    json object = json::object();
    object["lanes"] = std::move(lanes);
    object["direction"] = LaneDirectionName(pattern.direction);
    object["resolution"] = NormalizeResolution(pattern.resolution);
    return object;
}

json SceneToJson(const SequencerScene& scene) {
    json patterns = json::array();
    for (const std::optional<int32_t>& pattern : scene.patterns) {
        // A track without a choice is written as null so that the numbers after it keep their
        // track positions. The numbers are not range-checked here; ParseSceneJson drops those
        // outside the range.
        patterns.push_back(pattern ? json(*pattern) : json(nullptr));
    }
    json object = json::object();
    object["name"] = CutUtf8(scene.name, kSceneNameMaxBytes);
    object["chord"] = IntList(scene.chord);
    object["patterns"] = std::move(patterns);
    return object;
}

json TrackToJson(const SequencerTrack& track) {
    json object = json::object();
    // An empty id is replaced in the output only, not in the record, so writing the same track
    // again produces another id.
    object["id"] = track.id.empty() ? MakeUuidV4() : track.id;
    object["name"] = track.name;
    object["mute"] = track.mute;
    object["solo"] = track.solo;
    object["accent_color"] = std::clamp(track.accent_color, 0, kMaxAccentColor);
    object["liveCCA"] = std::clamp(track.liveCCA, 0, kMidiValueMax);
    object["liveCCB"] = std::clamp(track.liveCCB, 0, kMidiValueMax);
    object["octave"] = track.octave;
    object["transpose"] = track.transpose;
    object["outputChord"] = IntList(track.outputChord);
    object["poly"] = track.poly;
    object["midiOutputChannel"] = track.midiOutputChannel;
    object["midiOutOffsetMs"] = std::clamp(track.midiOutOffsetMs, -kMidiOutOffsetMsLimit, kMidiOutOffsetMsLimit);
    object["ccA"] = track.ccA;
    object["ccB"] = track.ccB;
    object["control_a_target"] = ControlTargetName(track.control_a_target);
    object["control_b_target"] = ControlTargetName(track.control_b_target);
    object["portamentoCC"] = std::clamp(track.portamentoCC, 0, kMidiValueMax);
    object["portamentoOnValue"] = std::clamp(track.portamentoOnValue, 0, kMidiValueMax);
    object["portamentoOffValue"] = std::clamp(track.portamentoOffValue, 0, kMidiValueMax);
    object["fillEmpty"] = FillModeName(track.fillEmpty);
    json patterns = json::array();
    for (const SequencerPattern& pattern : track.patterns) patterns.push_back(PatternToJson(pattern));
    object["patterns"] = std::move(patterns);
    return object;
}

json SequencerToJson(const SequencerDocument& document) {
    json object = json::object();
    // The text is fixed and document.version is not consulted, since what is written below follows
    // the current layout whatever version the record names.
    object["version"] = "v14";
    object["notesPoolInput"] = NotesPoolInputName(document.notesPoolInput);
    object["notesPool"] = IntList(document.notesPool);
    object["swing_percent"] = std::clamp(document.swing_percent, kSwingMin, kSwingMax);
    const std::optional<int32_t>& scene = document.current_scene_index;
    // An index outside the scene slots is written as null, which ReadCurrentScene takes as no
    // current scene.
    object["current_scene_index"] = scene && *scene >= 0 && *scene < kSceneSlotCount ? json(*scene) : json(nullptr);
    // Left out when unset, so that reading the text back leaves the field unset too and does not
    // create a list of zeros.
    if (document.current_track_pattern_indices) {
        object["current_track_pattern_indices"] =
            CurrentPatternIndices(*document.current_track_pattern_indices, document.tracks.size());
    }
    object["scene_launch_resolution"] = NormalizeLaunchResolution(document.scene_launch_resolution);
    object["pattern_launch_resolution"] = NormalizeLaunchResolution(document.pattern_launch_resolution);
    object["resync_on_new_scene"] = document.resync_on_new_scene;
    json scenes = json::array();
    for (const SequencerScene& s : document.chordPresets) scenes.push_back(SceneToJson(s));
    object["chordPresets"] = std::move(scenes);
    json tracks = json::array();
    for (const SequencerTrack& track : document.tracks) tracks.push_back(TrackToJson(track));
    object["tracks"] = std::move(tracks);
    return object;
}

std::string SequencerToJsonText(const SequencerDocument& document) { return DumpJson(SequencerToJson(document)); }

}  // namespace zelk
