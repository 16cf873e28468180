// The slot clipboard file shared by every instance of the user: one copied
// slot and, when the sequencer was attached, the track of the same number
// with its scene choices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/preset_record.h"
#include "document/sequencer_document.h"

namespace zelk {

inline constexpr std::int32_t kSlotClipboardFormatVersion = 1;
inline constexpr std::int32_t kSlotClipboardTrackVersion = 1;

// The user data folder joined with "SlotClipboard" and "slot.json"; empty
// without a user data folder.
std::filesystem::path SlotClipboardPath();
std::filesystem::path SlotClipboardPathIn(const std::filesystem::path& userData);

// Something exists at the path; false for an empty path or an unreadable status.
bool SlotClipboardExists();
bool SlotClipboardExistsAt(const std::filesystem::path& path);

// One scene's choice of pattern (1-based) for the copied track; nothing
// when the scene does not enable it.
using ScenePatternChoices = std::vector<std::optional<std::int32_t>>;

struct ClipboardTrack {
    const SequencerTrack* track = nullptr;
    ScenePatternChoices scenePatterns;
};

// Compact JSON, keys in byte order; "steps_track" only with a track.
std::string SlotClipboardJson(const SlotRecord& slot, const std::optional<ClipboardTrack>& track);

enum class SlotClipboardRead { kRead, kEmpty, kNewerVersion };

struct SlotClipboardContent {
    SlotRecord slot;  // a default record filled from the file
    std::optional<SequencerTrack> track;
    ScenePatternChoices scenePatterns;
};

// kEmpty for text that is no JSON object, kNewerVersion for a
// "format_version" above 1; the content is filled only on kRead. A track
// part of a newer version or that does not read is left out. Pattern
// numbers outside 1..8 choose nothing, as the document reader does.
SlotClipboardRead ParseSlotClipboard(std::string_view text, SlotClipboardContent& content);

}  // namespace zelk
