// A sequencer document of six tracks of eight default patterns, as the
// editor tests hold it or hand it to an engine in a state document.
#pragma once

#include <string>

#include "document/sequencer_document.h"
#include "document/sequencer_json_writer.h"

namespace zelk::test {

inline SequencerPattern PlainPattern() {
    SequencerPattern pattern;
    for (int lane = 0; lane < kLaneCount; ++lane) pattern.lanes[static_cast<std::size_t>(lane)] = MakeDefaultLane(lane);
    return pattern;
}

inline SequencerDocument SixTrackSequencer() {
    SequencerDocument document;
    for (int t = 0; t < kTrackCount; ++t) {
        SequencerTrack track;
        track.id = "track-" + std::to_string(t + 1);
        track.name = "Track " + std::to_string(t + 1);
        track.midiOutputChannel = t + 1;
        track.accent_color = DefaultTrackColor(t);
        track.patterns.assign(kPatternCount, PlainPattern());
        document.tracks.push_back(track);
    }
    document.chordPresets.resize(8);
    document.current_scene_index = 0;
    return document;
}

inline std::string SixTrackSequencerText() { return SequencerToJsonText(SixTrackSequencer()); }

}  // namespace zelk::test
