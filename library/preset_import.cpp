/*
 * Takes one preset file through a bounded read, a trial parse, the choice of a free name and an
 * atomic write. What is written are the bytes that were read, not the parsed records, so parsing
 * decides only whether the file is accepted. ImportPresetFile runs these steps and stops at the
 * first that fails. The caller's name list ties several imports together: each success adds its
 * name, which the next import then avoids.
 */
#include "library/preset_import.h"

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "document/json_text.h"
#include "document/preset_json.h"
#include "document/sample_text_splice.h"
#include "document/sequencer_json_reader.h"
#include "document/state_document.h"
#include "document/text_utils.h"
#include "library/ascii_case.h"
#include "library/file_helpers.h"
#include "library/file_names.h"
#include "library/preset_file_reading.h"
#include "library/preset_library.h"
#include "platform/utf8_path.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

// kNewer differs from kInvalid only in the message of single-file mode; folder mode treats both
// alike.
enum class Verdict { kImportable, kInvalid, kNewer };

constexpr std::string_view kMessageUnreadable = "Could not read the selected file.";
constexpr std::string_view kMessageInvalid = "Selected file is not a valid preset JSON.";
constexpr std::string_view kMessageNewer =
    "This preset was created with a newer version of Zelk Sample and can't be imported by this version.";
constexpr std::string_view kImportedSuffix = " (imported)";

// One parse serves every check; the parts are read into throw-away records.
Verdict CheckPresetBytes(std::string_view bytes) {
    const std::optional<nlohmann::json> document = ParseLargeJsonObject(bytes);
    if (!document || ClassifyStateValue(*document) == StateDocumentKind::kUnknown) return Verdict::kInvalid;
    // A document without a version passes, as does one at or below kStateFormatVersion; only a
    // higher number is newer.
    const std::optional<std::int32_t> formatVersion = FormatVersionOf(*document);
    if (formatVersion && *formatVersion > kStateFormatVersion) return Verdict::kNewer;
    if (const nlohmann::json* preset = FindPresetPart(*document)) {
        PresetRecord record;
        std::string otherVersion;
        const int result = ParsePresetJsonValue(*preset, record, otherVersion);
        if (result == kPresetOtherVersion) return Verdict::kNewer;
        if (result != kPresetRead) return Verdict::kInvalid;
    }
    if (const nlohmann::json* sequencer = FindSequencerPart(*document)) {
        // The sequencer parser takes text, so this part is dumped again for the check; that text
        // is not what gets stored.
        const std::string text = DumpJson(*sequencer);
        SequencerDocument parsed;
        std::string refusedVersion;
        const int32_t result = ParseSequencerJson(text.data(), text.size(), parsed, refusedVersion);
        if (result == kSequencerJsonNewerVersion) return Verdict::kNewer;
        if (result != kSequencerJsonRead) return Verdict::kInvalid;
    }
    return Verdict::kImportable;
}

// Both codes are non-empty, which is how the folder import recognises a read or write failure.
void SetMessage(std::string& message, bool singleFile, std::string_view single, std::string_view code) {
    message = std::string(singleFile ? single : code);
}

// Without a user data folder the library has no place; joining names to the
// empty root would write relative to the working folder. A destination is
// one library folder's escaped name, so "..", "a/b" or a hidden name, which
// would lead elsewhere, give no folder at all.
fs::path DestinationFolderPath(std::string_view destinationFolder) {
    const fs::path root = PresetsRootPath();
    if (root.empty() || destinationFolder.empty()) return root;
    if (!IsEscapedFileName(destinationFolder)) return {};
    return root / PathFromUtf8(destinationFolder);
}

// Shortens the name, not the suffix: " (imported)" takes 11 of the 30 bytes, so at most 19 bytes
// of the name stay. Blanks at the cut are dropped so that the suffix follows just one space.
std::string CandidateFor(std::string_view name, std::string_view suffix) {
    std::string base(name);
    if (base.size() + suffix.size() > kMaxImportNameBytes) {
        // The subtraction is unsigned and would wrap for a suffix longer than the limit, hence the
        // test first.
        base =
            suffix.size() >= kMaxImportNameBytes ? std::string() : CutUtf8(base, kMaxImportNameBytes - suffix.size());
    }
    const size_t end = base.find_last_not_of(" \t\n\v\f\r");
    base.erase(end == std::string::npos ? 0 : end + 1);
    return base + std::string(suffix);
}

}  // namespace

std::string ImportNameFromFile(const fs::path& source) {
    // The extension goes before unescaping, so a dot that comes out of an escape is not taken for
    // its start.
    std::string name = MakeValidUtf8(UnescapeFileName(FileNameText(source.stem())));
    TrimWhitespace(name);
    if (name.empty()) name = std::string(kImportedPresetFallbackName);
    return CutUtf8(name, kMaxImportNameBytes);
}

bool ImportPresetFile(const fs::path& source, std::string_view destinationFolder, std::vector<std::string>& namesInUse,
                      bool singleFile, PresetImportItem& item, std::string& message) {
    if (source.extension() != ".json") return false;
    std::string bytes;
    const PresetFileRead read = ReadPresetFileBytes(source, bytes);
    if (read == PresetFileRead::kUnreadable || read == PresetFileRead::kNotRegularFile) {
        SetMessage(message, singleFile, kMessageUnreadable, kImportCodeUnreadable);
        return false;
    }
    // An oversized file left the bytes untouched, so it is judged invalid without a parse.
    const Verdict verdict = read == PresetFileRead::kTooLarge ? Verdict::kInvalid : CheckPresetBytes(bytes);
    if (verdict != Verdict::kImportable) {
        if (singleFile) message = std::string(verdict == Verdict::kNewer ? kMessageNewer : kMessageInvalid);
        return false;
    }
    const std::string cleanName = ImportNameFromFile(source);
    // Uniqueness is judged by the list alone, not by a look at the disk, so the caller must have
    // filled it with the destination folder's names.
    const std::string uniqueName = MakeUniqueImportName(cleanName, namesInUse);
    const fs::path folder = DestinationFolderPath(destinationFolder);
    if (folder.empty() || !WriteFileAtomically(folder / PathFromUtf8(PresetPathForName(uniqueName)), bytes)) {
        SetMessage(message, singleFile, "Could not write \"" + uniqueName + "\" to the library.",
                   kImportCodeWriteFailed);
        return false;
    }
    // Added only after the write, so a failed file does not block its name for the next one.
    namesInUse.push_back(uniqueName);
    item.name = uniqueName;
    // Compared with the cleaned name, so only an added suffix counts as a change, not a cut or
    // repaired file name.
    item.name_changed = uniqueName != cleanName;
    return true;
}

// Case is ignored because "Lead.json" and "lead.json" are one file on a case-insensitive file
// system.
bool NameTakenIgnoreCase(const std::vector<std::string>& namesInUse, std::string_view name) {
    for (const std::string& used : namesInUse) {
        if (EqualsIgnoreCase(used, name)) return true;
    }
    return false;
}

// Each try starts from the original name, so suffixes do not pile up: with "bass" and "Bass
// (imported)" taken, "Bass" becomes "Bass (imported 2)". A free name is returned uncut, so its
// length is up to the caller.
std::string MakeUniqueImportName(std::string_view name, const std::vector<std::string>& namesInUse) {
    if (!NameTakenIgnoreCase(namesInUse, name)) return std::string(name);
    std::string candidate = CandidateFor(name, kImportedSuffix);
    for (uint64_t number = 2; NameTakenIgnoreCase(namesInUse, candidate); ++number) {
        candidate = CandidateFor(name, " (imported " + std::to_string(number) + ")");
    }
    return candidate;
}

// A failed load does not undo the import, so the first line reports the stored name either way.
std::string FormatImportOneResult(const PresetImportItem& item, bool loaded) {
    std::string text = item.name_changed ? "Preset imported as \"" + item.name + "\" (name already existed)."
                                         : "Preset \"" + item.name + "\" imported.";
    text += loaded ? "\nLoaded now." : "\nImported, but could not be loaded.";
    return text;
}

}  // namespace zelk
