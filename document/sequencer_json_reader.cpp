/*
 * Turns JSON bytes into a complete sequencer document or leaves the caller's document alone. The
 * version is checked first, then the members are read into a local document, together with flags
 * telling which lanes each pattern named. Migration runs next, and lanes that were not named get
 * their defaults last; both steps find the flags by track and pattern index, so the flags must
 * stay in the order of the tracks. Only then is the result moved to the caller. Settings with bad
 * values are mostly clamped or defaulted, while the note pool, scenes and tracks must be present
 * and well formed.
 */
#include "document/sequencer_json_reader.h"

#include <algorithm>

#include "document/json_readers.h"
#include "document/json_text.h"

namespace zelk {
namespace {

using nlohmann::json;

using TrackPresence = std::vector<std::vector<LanePresence>>;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Both members are required. The pool is not looked at for its content when the input name is
// unknown, because found is tested first.
bool ReadNotesPool(const json& object, SequencerDocument& document) {
    const json* input = FindJsonMember(object, "notesPoolInput");
    if (input == nullptr || !input->is_string()) return false;
    bool found = true;
    document.notesPoolInput = NotesPoolInputFromName(input->get_ref<const std::string&>(), found);
    const json* pool = FindJsonMember(object, "notesPool");
    return found && pool != nullptr && ReadJsonIntList(*pool, document.notesPool);
}

// The second spelling is used only if the first gives no number, not if that number is out of
// range. An index outside the scene slots leaves the field unset and is no error.
void ReadCurrentScene(const json& object, SequencerDocument& document) {
    int32_t index = 0;
    if (!TryReadJsonInt(object, "current_scene_index", index) && !TryReadJsonInt(object, "currentSceneIndex", index)) {
        return;
    }
    if (index >= 0 && index < kSceneSlotCount) document.current_scene_index = index;
}

bool ReadScenesAndTracks(const json& object, SequencerDocument& document, TrackPresence& presence) {
    const json* scenes = FindJsonMember(object, "chordPresets");
    if (scenes == nullptr || !scenes->is_array()) return false;
    for (const json& element : *scenes) {
        SequencerScene scene;
        if (!ParseSceneJson(element, scene)) return false;
        document.chordPresets.push_back(std::move(scene));
    }
    const json* tracks = FindJsonMember(object, "tracks");
    if (tracks == nullptr || !tracks->is_array()) return false;
    for (const json& element : *tracks) {
        SequencerTrack track;
        std::vector<LanePresence> flags;
        if (!ParseTrackJson(element, track, flags)) return false;
        document.tracks.push_back(std::move(track));
        // Pushed once per track, which is what lets ParseSequencerJson index presence with the
        // track number.
        presence.push_back(std::move(flags));
    }
    return true;
}

bool ReadCurrentPatterns(const json& object, SequencerDocument& document) {
    const json* indices = FindJsonMember(object, "current_track_pattern_indices");
    // The other spelling is also tried when the first is present but not an array, such as null.
    // With no array under either key the field stays unset and reading goes on.
    if (indices == nullptr || !indices->is_array()) indices = FindJsonMember(object, "currentTrackPatternIndices");
    if (indices == nullptr || !indices->is_array()) return true;
    std::vector<int32_t> list;
    if (!ReadJsonIntList(*indices, list)) return false;
    // The list is fitted to the tracks already read, at most six. With three tracks [2] becomes
    // [2, 0, 0]; with eight tracks two of them get no entry.
    list.resize(std::min<size_t>(document.tracks.size(), kMaxTrackPatternIndices), 0);
    for (int32_t& index : list) index = std::clamp(index, 0, kPatternCount - 1);
    document.current_track_pattern_indices = std::move(list);
    return true;
}

// Nothing here can fail the document. Swing is clamped to 50..75, so 80 is stored as 75, and both
// launch resolutions pass through the same normalizing step.
void ReadLaunchSettings(const json& object, SequencerDocument& document) {
    int32_t swing = kSwingMin;
    ReadJsonIntEither(object, "swing_percent", "swingPercent", swing);
    document.swing_percent = std::clamp(swing, kSwingMin, kSwingMax);
    int32_t scene = kDefaultLaunchResolution;
    ReadJsonIntEither(object, "scene_launch_resolution", "sceneLaunchResolution", scene);
    document.scene_launch_resolution = NormalizeLaunchResolution(scene);
    int32_t pattern = kDefaultLaunchResolution;
    ReadJsonIntEither(object, "pattern_launch_resolution", "patternLaunchResolution", pattern);
    document.pattern_launch_resolution = NormalizeLaunchResolution(pattern);
    bool resync = false;
    ReadJsonBoolEither(object, "resync_on_new_scene", "resyncOnNewScene", resync);
    document.resync_on_new_scene = resync;
}

// Steps 4 to 14 of reading: everything but the version and the migrations.
bool ReadDocumentMembers(const json& object, SequencerDocument& document, TrackPresence& presence) {
    if (!ReadNotesPool(object, document)) return false;
    ReadLaunchSettings(object, document);
    ReadCurrentScene(object, document);
    // Scenes and tracks must come first, since ReadCurrentPatterns sizes its list by the number of
    // tracks.
    return ReadScenesAndTracks(object, document, presence) && ReadCurrentPatterns(object, document);
}

}  // namespace

// A missing, non-string or empty version counts as version 1. Otherwise the text must be v or V
// followed by digits only: "V7" gives 7, while "v", "v0", "v7a" and "v15" give 0.
int ParseSequencerVersion(const json& document) {
    const json* member = FindJsonMember(document, "version");
    if (member == nullptr || !member->is_string() || member->get_ref<const std::string&>().empty()) return 1;
    const std::string& text = member->get_ref<const std::string&>();
    if (LowerAscii(text[0]) != 'v' || text.size() < 2) return 0;
    int number = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        number = number * 10 + (text[i] - '0');
        // Stop before the number can wrap back into the accepted range.
        if (number > kSequencerJsonVersion) return 0;
    }
    return number >= 1 ? number : 0;
}

int32_t ParseSequencerJson(const char* bytes, size_t length, SequencerDocument& target, std::string& refusedVersion) {
    const std::optional<json> object = ParseJsonObject(bytes, length);
    if (!object) return kSequencerJsonUnreadable;
    const int version = ParseSequencerVersion(*object);
    if (version == 0) {
        // The lookup cannot come back empty here, because version 0 is returned only for a member
        // that is a non-empty string.
        refusedVersion = FindJsonMember(*object, "version")->get<std::string>();
        return kSequencerJsonNewerVersion;
    }
    SequencerDocument document;
    TrackPresence presence;
    if (!ReadDocumentMembers(*object, document, presence)) return kSequencerJsonUnreadable;
    // Migration has to see the lanes as they were read, with the flags still telling a named fix
    // lane from a missing one, so it runs before the defaults are filled in.
    MigrateSequencerDocument(document, presence, version);
    // The old-version migrations already rebuilt the fix lane.
    const bool restoreFix = version > 6;
    for (size_t i = 0; i < document.tracks.size(); ++i)
        RestoreMissingLanes(document.tracks[i], presence[i], restoreFix);
    target = std::move(document);
    return kSequencerJsonRead;
}

void RestoreMissingLanes(SequencerTrack& track, const std::vector<LanePresence>& presence, bool includeFix) {
    for (size_t p = 0; p < track.patterns.size() && p < presence.size(); ++p) {
        for (int type = 0; type < kLaneCount; ++type) {
            // A named lane is kept even if it has no steps. With includeFix false a missing fix
            // lane is left as it stands, which protects the one the migration made from the
            // chromatic flag.
            if (presence[p][static_cast<size_t>(type)] || (type == kLaneFix && !includeFix)) continue;
            track.patterns[p].lanes[static_cast<size_t>(type)] = MakeDefaultLane(type);
        }
    }
}

}  // namespace zelk
