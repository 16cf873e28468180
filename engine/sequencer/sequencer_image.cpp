/*
 * Builds the default and starter contents of a sequencer image and finds which of its tracks have
 * nothing to play. Construction and reset share one path, so a reused buffer ends up with the same
 * field values as a new image. The starter phrase is laid over such a reset, and the silence mask
 * only reads a finished image. Everything works in place on fixed arrays, without allocating.
 */
#include "engine/sequencer/sequencer_image.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace zelk {

namespace {

void InitTrackImage(TrackImage& t) noexcept {
    // Clearing the record as bytes is valid because it holds only plain integers; the lines below
    // set just the fields whose default is not zero.
    std::memset(&t, 0, sizeof t);
    t.resolution = kTrackImageResolution;
    t.gateLastStep = t.tieLastStep = t.notesLastStep = kTrackImageLastStep;
    t.octaveLastStep = t.velocityLastStep = t.lengthLastStep = kTrackImageLastStep;
    t.probabilityLastStep = t.ccALastStep = t.ccBLastStep = kTrackImageLastStep;
    t.controlATarget = kTrackImageControlATarget;
    t.controlBTarget = kTrackImageControlBTarget;
    t.portamentoOnValue = kTrackImagePortamentoOnValue;
    t.fillMode = kTrackImageFillMode;
}

void SetAllLastSteps(TrackImage& t, std::int32_t n) noexcept {
    t.gateLastStep = t.tieLastStep = t.notesLastStep = n;
    t.octaveLastStep = t.velocityLastStep = t.lengthLastStep = n;
    t.probabilityLastStep = t.ccALastStep = t.ccBLastStep = n;
}

}  // namespace

SequencerImage::SequencerImage() noexcept { ResetSequencerImage(*this); }

void InitTrackImages(TrackImage* tracks, int n) noexcept {
    for (int i = 0; i < n; ++i) InitTrackImage(tracks[i]);
}

void ResetSequencerImage(SequencerImage& image) noexcept {
    image.trackCount = 1;
    // All tracks are reset, not only the one in use, so raising trackCount later exposes defaults
    // rather than old data.
    InitTrackImages(image.tracks, kTrackCount);
    std::fill(std::begin(image.notesPool), std::end(image.notesPool), 0);
    image.notesPoolCount = 0;
    image.swingPercent = kMinSwingPercent;
}

void MakeStarterImage(SequencerImage& image) noexcept {
    constexpr std::int32_t kPool[] = {48, 60, 63, 67, 70};
    constexpr int kSteps = 8;
    ResetSequencerImage(image);
    image.trackCount = 1;
    image.swingPercent = kMinSwingPercent;
    std::copy(std::begin(kPool), std::end(kPool), image.notesPool);
    image.notesPoolCount = static_cast<std::int32_t>(std::size(kPool));
    TrackImage& t = image.tracks[0];
    t.resolution = 8;
    t.channel = 0;
    SetAllLastSteps(t, kSteps);
    for (int s = 0; s < kSteps; ++s) {
        // Steps 3 and 6 of the eight rest, and steps 0 and 4 are accented.
        t.gate[s] = (s == 3 || s == 6) ? 0 : 1;
        t.velocity[s] = (s == 0 || s == 4) ? 110 : 90;
        t.length[s] = 60;
        t.noteCount[s] = 1;
        t.stepNotes[s][0] = s;
    }
}

std::int32_t SilentTrackMask(const SequencerImage& image) noexcept {
    const int count = std::min(image.trackCount, static_cast<std::int32_t>(kTrackCount));
    std::int32_t mask = 0;
    for (int i = 0; i < count; ++i) {
        const TrackImage& t = image.tracks[i];
        // Only gates inside the lane's own length count: with a last step of 8, a gate set at
        // index 10 does not make the track audible. The bound also keeps the scan inside the
        // array.
        const int gates = BoundedLastStep(t.gateLastStep);
        const bool anyGate = std::any_of(t.gate, t.gate + gates, [](std::int32_t g) { return g != 0; });
        bool silent = !anyGate;
        // With an empty pool, a gated track can still sound through steps marked fix, so it is
        // silent only if none is set within the notes lane.
        if (anyGate && image.notesPoolCount <= 0) {
            const int notes = BoundedLastStep(t.notesLastStep);
            silent = std::none_of(t.fix, t.fix + notes, [](std::int32_t f) { return f != 0; });
        }
        if (silent) mask |= 1 << i;
    }
    return mask;
}

}  // namespace zelk
