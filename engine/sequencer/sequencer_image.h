// The fixed-size compiled sequencer the audio thread plays: a plain value
// record without pointers, so copying it is a copy of its bytes.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/sequencer/sequencer_limits.h"

namespace zelk {

struct TrackImage {
    std::int32_t resolution;
    std::int32_t direction;
    std::int32_t gateLastStep;
    std::int32_t tieLastStep;
    std::int32_t notesLastStep;
    std::int32_t octaveLastStep;
    std::int32_t velocityLastStep;
    std::int32_t lengthLastStep;
    std::int32_t probabilityLastStep;
    std::int32_t ccALastStep;
    std::int32_t ccBLastStep;
    std::uint8_t channel;
    std::uint8_t muted;
    std::uint8_t controlATarget;
    std::uint8_t controlBTarget;
    std::uint8_t portamentoCC;
    std::uint8_t portamentoOnValue;
    std::uint8_t portamentoOffValue;
    std::int32_t fillMode;
    std::int32_t octave;
    std::int32_t transpose;
    std::int32_t outputChordCount;
    std::int32_t outputChord[kSeqChordSize];
    std::int32_t gate[kSeqMaxSteps];
    std::int32_t tie[kSeqMaxSteps];
    std::int32_t notes[kSeqMaxSteps];
    std::int32_t noteCount[kSeqMaxSteps];
    std::int32_t stepNotes[kSeqMaxSteps][kSeqMaxStepNotes];
    std::int32_t fix[kSeqMaxSteps];
    std::int32_t octaveSteps[kSeqMaxSteps];
    std::int32_t velocity[kSeqMaxSteps];
    std::int32_t length[kSeqMaxSteps];
    std::int32_t probability[kSeqMaxSteps];
    std::int32_t ccA[kSeqMaxSteps];
    std::int32_t ccB[kSeqMaxSteps];
};

struct SequencerImage {
    SequencerImage() noexcept;

    std::int32_t trackCount;
    TrackImage tracks[kTrackCount];
    std::int32_t notesPool[kSeqPoolSize];
    std::int32_t notesPoolCount;
    std::int32_t swingPercent;
};

static_assert(std::is_trivially_copyable_v<SequencerImage>, "images are copied as bytes");

// Lane defaults shared by the image and the snapshot codec.
inline constexpr std::int32_t kTrackImageResolution = 16;
inline constexpr std::int32_t kTrackImageLastStep = 16;
inline constexpr std::int32_t kTrackImageFillMode = 1;
inline constexpr std::uint8_t kTrackImageControlATarget = 1;
inline constexpr std::uint8_t kTrackImageControlBTarget = 2;
inline constexpr std::uint8_t kTrackImagePortamentoOnValue = 127;

// Default-constructs n consecutive tracks in place.
void InitTrackImages(TrackImage* tracks, int n) noexcept;
// Brings an image back to its default construction, in place.
void ResetSequencerImage(SequencerImage& image) noexcept;
// The phrase played before the editor has sent anything.
void MakeStarterImage(SequencerImage& image) noexcept;
// Bit i set when track i can sound nothing.
std::int32_t SilentTrackMask(const SequencerImage& image) noexcept;

// A lane's last step as it may index the lane's arrays.
inline int BoundedLastStep(std::int32_t lastStep) noexcept {
    return lastStep < 1 ? 1 : (lastStep > kSeqMaxSteps ? kSeqMaxSteps : lastStep);
}

}  // namespace zelk
