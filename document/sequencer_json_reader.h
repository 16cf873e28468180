// Reads sequencer document JSON of every version "v1".."v14", migrates old
// versions and restores the lanes the writer leaves out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/sequencer_document.h"

namespace zelk {

inline constexpr int32_t kSequencerJsonRead = 0;
inline constexpr int32_t kSequencerJsonNewerVersion = 1;  // refused version handed back
inline constexpr int32_t kSequencerJsonUnreadable = 2;
inline constexpr int kSequencerJsonVersion = 14;

// One flag per LaneType: the lanes a pattern's JSON named.
using LanePresence = std::array<bool, kLaneCount>;

// The target changes only on kSequencerJsonRead, the version text only on
// kSequencerJsonNewerVersion.
int32_t ParseSequencerJson(const char* bytes, size_t length, SequencerDocument& target, std::string& refusedVersion);

// Version number 1..14 of a "version" member; 0 when the text is refused.
int ParseSequencerVersion(const nlohmann::json& document);

// Element readers; after a failure their target is partly written.
bool ParseSceneJson(const nlohmann::json& value, SequencerScene& scene);
bool ParseTrackJson(const nlohmann::json& value, SequencerTrack& track, std::vector<LanePresence>& presence);
bool ParsePatternJson(const nlohmann::json& value, SequencerPattern& pattern, LanePresence& presence);
bool ParseLaneJson(const nlohmann::json& value, SequencerLane& lane);

// A single track, every lane its JSON did not name made default; no
// migration applies.
bool ParseTrackJsonWithDefaults(const nlohmann::json& value, SequencerTrack& track);

// Old documents: rebuild of track colours, note lists, ties and fix lanes.
void MigrateSequencerDocument(SequencerDocument& document, const std::vector<std::vector<LanePresence>>& presence,
                              int version);

// Every lane not flagged becomes the default of its type.
void RestoreMissingLanes(SequencerTrack& track, const std::vector<LanePresence>& presence, bool includeFix);

}  // namespace zelk
