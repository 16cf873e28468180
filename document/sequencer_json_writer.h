// Writes the sequencer document as JSON. The writers never change their
// record and cannot fail.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "document/sequencer_document.h"

namespace zelk {

nlohmann::json SequencerToJson(const SequencerDocument& document);
std::string SequencerToJsonText(const SequencerDocument& document);  // compact
nlohmann::json SceneToJson(const SequencerScene& scene);
nlohmann::json TrackToJson(const SequencerTrack& track);
nlohmann::json PatternToJson(const SequencerPattern& pattern);
nlohmann::json LaneToJson(const SequencerLane& lane);

}  // namespace zelk
