// Images for the sequencer's tests, built on the heap.
#pragma once

#include <cstring>
#include <memory>

#include "engine/sequencer/sequencer_image.h"

namespace zelk::test {

// make_unique value-initialises the image, so a test needs to set only the fields it cares about.
inline std::unique_ptr<SequencerImage> NewImage() { return std::make_unique<SequencerImage>(); }

// Every field set to a varied in-range value; step notes past a step's count
// repeat its first note, as the decoder writes them.
inline std::unique_ptr<SequencerImage> NewVariedImage(int trackCount) {
    auto image = NewImage();
    image->trackCount = trackCount;
    image->swingPercent = 63;
    image->notesPoolCount = 7;
    for (int i = 0; i < 7; ++i) image->notesPool[i] = 40 + 3 * i;
    // All six tracks are filled whatever trackCount says, so the tracks beyond the count hold data
    // too.
    for (int t = 0; t < 6; ++t) {
        TrackImage& k = image->tracks[t];
        // This gives 4, 108, 212, 16, 120 and 224 for tracks 0 to 5, so no two tracks share a
        // resolution.
        k.resolution = 100 * (t % 3) + 4 * (t + 1);
        k.direction = t % 6;
        k.gateLastStep = 3 + t;
        k.tieLastStep = 64 - t;
        k.notesLastStep = 10 + t;
        k.octaveLastStep = 11;
        k.velocityLastStep = 12;
        k.lengthLastStep = 13;
        k.probabilityLastStep = 14;
        k.ccALastStep = 15;
        k.ccBLastStep = 1;
        k.channel = static_cast<std::uint8_t>(15 - t);
        k.muted = t == 4 ? 1 : 0;
        k.controlATarget = static_cast<std::uint8_t>(t + 3);
        k.controlBTarget = 127;
        k.portamentoCC = 65;
        k.portamentoOnValue = 100;
        k.portamentoOffValue = 5;
        k.fillMode = t % 4;
        k.octave = t - 3;
        k.transpose = 2 * t - 12;
        k.outputChordCount = t;
        // The chord length equals the track index: track 0 has none, and track 5 has -7, -2, 3, 8
        // and 13.
        for (int c = 0; c < t; ++c) k.outputChord[c] = c * 5 - 7;
        for (int s = 0; s < 64; ++s) {
            k.gate[s] = (s + t) % 2;
            k.tie[s] = (s + t) % 3;
            k.notes[s] = s % 25 - 12;
            k.noteCount[s] = 1 + (s + t) % 17;
            // This reads notes and noteCount of the same step, so both must be assigned before it.
            for (int j = 0; j < 17; ++j) k.stepNotes[s][j] = j < k.noteCount[s] ? j * 7 - s : k.notes[s];
            k.fix[s] = s % 5 == 0;
            k.octaveSteps[s] = s % 7 - 3;
            k.velocity[s] = (s * 13) % 128;
            k.length[s] = (s * 7) % 101;
            k.probability[s] = s % 7;
            // Lane A runs over 0 to 201 and includes 0, while lane B falls from 201 to 138 and
            // never reaches it.
            k.ccA[s] = (s * 31) % 202;
            k.ccB[s] = 201 - s;
        }
    }
    return image;
}

// This compares raw bytes, so any padding in the struct takes part as well as the fields.
inline bool SameTrack(const TrackImage& a, const TrackImage& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace zelk::test
