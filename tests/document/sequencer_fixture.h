// A sequencer document with every member away from its default.
#pragma once

#include <string>

#include "document/sequencer_document.h"

namespace zelk::test {

// Each lane is filled by its type, which is also its index in lanes, since defaults differ from
// lane to lane.
inline SequencerPattern MakeFreshPattern() {
    SequencerPattern pattern;
    for (int type = 0; type < kLaneCount; ++type) pattern.lanes[static_cast<size_t>(type)] = MakeDefaultLane(type);
    return pattern;
}

// index should be a single digit, so that the id keeps its length. It also drives mute, channel
// and colour, which makes tracks 0 and 1 differ.
inline SequencerTrack MakeFullTrack(int index) {
    SequencerTrack track;
    track.id = "0A1B2C3D-0000-4000-8000-00000000000" + std::to_string(index);
    // The literal is split because "c" is a hex digit and would otherwise be read as part of the
    // escape \xA4.
    track.name =
        "Tr\xC3\xA4"
        "ck " +
        std::to_string(index);
    track.mute = index % 2 == 0;
    track.solo = true;
    track.accent_color = 0x123456 + index;
    track.liveCCA = 20;
    track.liveCCB = 21;
    track.octave = -2;
    track.transpose = 5;
    track.outputChord = {0, 4, 7};
    track.poly = true;
    track.midiOutputChannel = 3 + index;
    track.midiOutOffsetMs = -15;
    track.ccA = 74;
    track.ccB = 71;
    track.control_a_target = ControlTarget::kLpf;
    track.control_b_target = ControlTarget::kLoopMode;
    track.portamentoCC = 65;
    track.portamentoOnValue = 100;
    track.portamentoOffValue = 3;
    track.fillEmpty = FillMode::kCircularOctDown;
    SequencerPattern first = MakeFreshPattern();
    first.direction = LaneDirection::kPingPong2;
    first.resolution = 116;
    first.lanes[kLaneGate].steps[0] = 1;
    first.lanes[kLaneGate].lastStep = 32;
    first.lanes[kLaneTie].steps[1] = 2;
    first.lanes[kLaneNotes].steps[2] = -5;
    // The first note repeats the step value -5, the form a step with several notes has.
    first.lanes[kLaneNotes].stepNotes[2] = {-5, 3, 7};
    first.lanes[kLaneFix].steps[3] = 0;
    // 70 is the length; 64 is the value given to added steps.
    first.lanes[kLaneVelocity].steps.resize(70, 64);  // longer lanes keep their steps
    first.lanes[kLaneCcA].steps[4] = -100;
    SequencerPattern second = MakeFreshPattern();
    second.lanes[kLaneProbability].steps.assign(8, 3);
    second.lanes[kLaneNotes].steps[0] = 12;  // single notes: written plain
    second.lanes[kLaneNotes].stepNotes[0] = {12};
    // The third pattern stays fresh, so the track also holds one with nothing but defaults.
    track.patterns = {first, second, MakeFreshPattern()};
    return track;
}

inline SequencerDocument MakeFullDocument() {
    SequencerDocument document;
    document.notesPoolInput = NotesPoolInput::kMidiIn;
    // -1 and 200 lie outside the MIDI note range of 0 to 127.
    document.notesPool = {60, 64, 67, -1, 200};
    document.swing_percent = 63;
    document.current_scene_index = 4;
    // One pattern index for each of the two tracks, both below the three patterns a track has.
    document.current_track_pattern_indices = std::vector<int32_t>{1, 0};
    document.scene_launch_resolution = 4;
    document.pattern_launch_resolution = 1;
    document.resync_on_new_scene = true;
    SequencerScene scene;
    scene.name = "Verse \xE2\x99\xAA";
    scene.chord = {48, 55, 64};
    scene.patterns[0] = 2;
    scene.patterns[1] = 8;
    // The second scene is left at its defaults, next to the filled one.
    document.chordPresets = {scene, SequencerScene{}};
    document.tracks = {MakeFullTrack(0), MakeFullTrack(1)};
    return document;
}

}  // namespace zelk::test
