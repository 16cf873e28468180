/*
 * Turns a copied slot, with its sequencer track if there is one, into JSON text and reads such
 * text back. ParseSlotClipboard checks the format version, reads the slot, then hands the root
 * object to ReadTrackPart. The track part carries a version of its own, so a track that cannot be
 * used is dropped while the slot is still read. The path functions only build or probe a location;
 * storing and loading the text is left to the caller.
 */
#include "library/slot_clipboard.h"

#include <system_error>

#include "document/json_readers.h"
#include "document/json_text.h"
#include "document/sample_text_splice.h"
#include "document/sequencer_json_reader.h"
#include "document/sequencer_json_writer.h"
#include "document/slot_json.h"
#include "library/user_folders.h"

namespace zelk {

using nlohmann::json;

std::filesystem::path SlotClipboardPathIn(const std::filesystem::path& userData) {
    // Without this check the join would give the relative path "SlotClipboard/slot.json", which
    // depends on the current folder.
    if (userData.empty()) return {};
    return userData / "SlotClipboard" / "slot.json";
}

std::filesystem::path SlotClipboardPath() { return SlotClipboardPathIn(UserDataDirectory()); }

bool SlotClipboardExistsAt(const std::filesystem::path& path) {
    if (path.empty()) return false;
    std::error_code error;
    return std::filesystem::exists(path, error) && !error;
}

bool SlotClipboardExists() { return SlotClipboardExistsAt(SlotClipboardPath()); }

std::string SlotClipboardJson(const SlotRecord& slot, const std::optional<ClipboardTrack>& track) {
    json document = json::object();
    document["format_version"] = kSlotClipboardFormatVersion;
    document["slot"] = SlotToJson(slot);
    if (track && track->track != nullptr) {
        json patterns = json::array();
        for (const std::optional<std::int32_t>& choice : track->scenePatterns)
            patterns.push_back(choice ? json(*choice) : json(nullptr));
        document["steps_track"] = json{{"scene_patterns", std::move(patterns)},
                                       {"track", TrackToJson(*track->track)},
                                       {"version", kSlotClipboardTrackVersion}};
    }
    return DumpJson(document);
}

namespace {

// A JSON integer compared whole, so a huge number never wraps to an old
// version; anything else counts as version 1.
bool IsNewerVersion(const json& object, std::string_view key, std::int32_t known) {
    const json* member = FindJsonMember(object, key);
    // True for signed and unsigned integers alike; a fraction, a string or a missing member ends
    // here as not newer.
    if (member == nullptr || !member->is_number_integer()) return false;
    // Compared in 64 bits: 4294967297 counts as newer than 1, though cut to 32 bits it would equal
    // 1. The cast needs a known version that is not negative.
    if (member->is_number_unsigned()) return member->get<std::uint64_t>() > static_cast<std::uint64_t>(known);
    return member->get<std::int64_t>() > known;
}

ScenePatternChoices ReadScenePatternChoices(const json& steps) {
    ScenePatternChoices choices;
    const json* patterns = FindJsonMember(steps, "scene_patterns");
    if (patterns == nullptr || !patterns->is_array()) return choices;
    for (const json& element : *patterns) {
        std::int32_t number = 0;
        const bool chosen = JsonToInt32(element, number) && number >= 1 && number <= kPatternCount;
        // An unusable element still takes its place as an empty choice, so later ones keep their
        // scene index: [3, 0, 99] gives 3, nothing, nothing.
        choices.push_back(chosen ? std::optional<std::int32_t>(number) : std::nullopt);
    }
    return choices;
}

void ReadTrackPart(const json& document, SlotClipboardContent& content) {
    const json* steps = FindJsonMember(document, "steps_track");
    if (steps == nullptr || !steps->is_object()) return;
    if (IsNewerVersion(*steps, "version", kSlotClipboardTrackVersion)) return;
    const json* trackValue = FindJsonMember(*steps, "track");
    if (trackValue == nullptr) return;
    SequencerTrack track;
    // Parsed into a local first, so a track that fails halfway leaves both the track and the scene
    // choices empty.
    if (!ParseTrackJsonWithDefaults(*trackValue, track)) return;
    content.track = std::move(track);
    content.scenePatterns = ReadScenePatternChoices(*steps);
}

}  // namespace

SlotClipboardRead ParseSlotClipboard(std::string_view text, SlotClipboardContent& content) {
    const std::optional<json> document = ParseLargeJsonObject(text);
    if (!document) return SlotClipboardRead::kEmpty;
    if (IsNewerVersion(*document, "format_version", kSlotClipboardFormatVersion))
        return SlotClipboardRead::kNewerVersion;
    const json* slotMember = FindJsonMember(*document, "slot");
    // Text without a "slot" object is read as if the root were the slot itself.
    const json& slotObject = slotMember != nullptr && slotMember->is_object() ? *slotMember : *document;
    // Starting from a fresh record keeps a track from the caller's earlier read out of a result
    // whose text has none.
    SlotClipboardContent read;
    ParseSlotJson(slotObject, read.slot);
    ReadTrackPart(*document, read);
    content = std::move(read);
    return SlotClipboardRead::kRead;
}

}  // namespace zelk
