// Small JSON documents for the reader tests.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "document/json_text.h"
#include "document/sequencer_json_reader.h"

namespace zelk::test {

// Has no version, which the reader treats as v1; tests add the one they need.
inline nlohmann::json MinimalDocument() {
    return nlohmann::json::parse(R"({"notesPoolInput":"internal_chord","notesPool":[],"chordPresets":[],"tracks":[]})");
}

// steps is JSON rather than a vector, so a step can be a number or a list of notes.
inline nlohmann::json MinimalLane(nlohmann::json steps, int lastStep = 16) {
    return {{"lastStep", lastStep}, {"steps", std::move(steps)}};
}

inline nlohmann::json MinimalTrack() {
    return nlohmann::json::parse(R"({"name":"T","octave":0,"transpose":0,"outputChord":[],"midiOutputChannel":1,
        "ccA":1,"ccB":2,"fillEmpty":"circular","patterns":[{"lanes":[]}]})");
}

struct ReadResult {
    // Starts at -1 because 0 means a successful read.
    int32_t code = -1;
    SequencerDocument document;
    std::string refused;
};

inline ReadResult ReadText(const std::string& text) {
    ReadResult result;
    result.code = ParseSequencerJson(text.data(), text.size(), result.document, result.refused);
    return result;
}

// Goes through text, so that the tests run the parser as well as the reader.
inline ReadResult ReadJson(const nlohmann::json& document) { return ReadText(DumpJson(document)); }

// Sets a version each time, since without one the track would be migrated from v1.
inline ReadResult ReadWithTrack(const nlohmann::json& track, const std::string& version = "v14") {
    nlohmann::json document = MinimalDocument();
    document["version"] = version;
    document["tracks"].push_back(track);
    return ReadJson(document);
}

}  // namespace zelk::test
