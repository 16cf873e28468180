/*
 * Converts between a sequencer image and a flat array of 32-bit integers with a fixed layout.
 * Header values and the note pool come first, then per-track settings grouped by setting, chords,
 * and the step lanes as one block per lane. Encoding and decoding share the same index helpers, so
 * a layout change must be made once there and nowhere else. Decoding clamps nearly everything it
 * reads, while encoding mostly writes fields as they are; check the array with
 * IsAcceptableSnapshot before decoding it.
 */
#include "engine/sequencer/snapshot_codec.h"

#include <algorithm>
#include <type_traits>

namespace zelk {

namespace {

// Index 0 holds the format code, so the fields start at 1. The pool takes the 128 places from 4 to
// 131.
constexpr std::size_t kTrackCountAt = 1;
constexpr std::size_t kSwingAt = 2;
constexpr std::size_t kPoolCountAt = 3;
constexpr std::size_t kPoolAt = 4;
constexpr std::size_t kRunsAt = 132;
constexpr std::size_t kChordAt = 264;
constexpr std::size_t kStepNotesAt = 2280;
constexpr std::size_t kLaneBlock = kTrackCount * kSeqMaxSteps;
constexpr std::size_t kTrackStepNotes = kSeqMaxSteps * kSeqMaxStepNotes;

// The order is the storage format: each entry is one run holding a value per track, so inserting
// or moving one shifts the runs after it and breaks stored snapshots.
enum Run : std::size_t {
    kResolutionRun,
    kChannelRun,
    kMutedRun,
    kControlARun,
    kControlBRun,
    kPortamentoCCRun,
    kPortamentoOnRun,
    kPortamentoOffRun,
    kGateLastRun,
    kDirectionRun,
    kTieLastRun,
    kNotesLastRun,
    kOctaveLastRun,
    kVelocityLastRun,
    kLengthLastRun,
    kProbabilityLastRun,
    kCcALastRun,
    kCcBLastRun,
    kFillModeRun,
    kOctaveRun,
    kTransposeRun,
    kChordCountRun,
    kRunCount,
};
// Fails to compile when a run is added without moving the blocks behind it: 22 runs of 6 tracks
// after 132 end at 264.
static_assert(kRunsAt + kRunCount * kTrackCount == kChordAt);

// The 64-step lane blocks in snapshot order.
enum Lane : std::size_t { kGateLane, kTieLane, kNotesLane, kFixLane, kNoteCountLane };
// Each block is 6 tracks of 64 steps, 384 values, hence 360, 744, 1128 and so on; the last one
// ends at 2280, where the step notes begin.
constexpr std::size_t kLaneAt[] = {360, 744, 1128, 1512, 1896};
constexpr std::size_t kLateLaneAt[] = {8808, 9192, 9576, 9960, 10344, 10728};
static_assert(kLateLaneAt[0] == kStepNotesAt + kTrackCount * kTrackStepNotes);
// Ties the end of the last lane to the declared size, so an accepted array is long enough for all
// the indices used here.
static_assert(kLateLaneAt[5] + kLaneBlock == kSnapshotIntCount);

// The last gate step of track 2 is run 8, so it lies at 132 + 8 * 6 + 2 = 182.
constexpr std::size_t RunIndex(Run r, int track) { return kRunsAt + r * kTrackCount + track; }
constexpr std::size_t LaneIndex(std::size_t at, int track, int step) {
    return at + static_cast<std::size_t>(track) * kSeqMaxSteps + step;
}
constexpr std::size_t StepNoteIndex(int track, int step, int j) {
    // Notes of one step lie together: track 1, step 2, note 3 is at 2280 + 1088 + 34 + 3 = 3405.
    return kStepNotesAt + track * kTrackStepNotes + step * kSeqMaxStepNotes + j;
}

// A track's lanes in the order of the early and the late blocks.
template <typename Track, typename Int = std::conditional_t<std::is_const_v<Track>, const std::int32_t, std::int32_t>>
struct LaneViews {
    // The pointers must follow the order of kLaneAt and kLateLaneAt, as the loops pair them by
    // index alone. A const track yields const pointers, which lets encoding use the same view.
    explicit LaneViews(Track& t)
        : early{t.gate, t.tie, t.notes, t.fix, t.noteCount}, late{t.octaveSteps, t.velocity, t.length,
                                                                  t.probability, t.ccA,      t.ccB} {}
    Int* early[5];
    Int* late[6];
};

std::int32_t RunValue(const TrackImage& t, Run r) {
    switch (r) {
        case kResolutionRun:
            return t.resolution;
        case kChannelRun:
            // Channels are counted from 1 in the snapshot and from 0 in the image; DecodeRuns
            // takes the 1 off again.
            return t.channel + 1;
        case kMutedRun:
            return t.muted != 0 ? 1 : 0;
        case kControlARun:
            return t.controlATarget;
        case kControlBRun:
            return t.controlBTarget;
        case kPortamentoCCRun:
            return t.portamentoCC;
        case kPortamentoOnRun:
            return t.portamentoOnValue;
        case kPortamentoOffRun:
            return t.portamentoOffValue;
        case kGateLastRun:
            return t.gateLastStep;
        case kDirectionRun:
            return t.direction;
        case kTieLastRun:
            return t.tieLastStep;
        case kNotesLastRun:
            return t.notesLastStep;
        case kOctaveLastRun:
            return t.octaveLastStep;
        case kVelocityLastRun:
            return t.velocityLastStep;
        case kLengthLastRun:
            return t.lengthLastStep;
        case kProbabilityLastRun:
            return t.probabilityLastStep;
        case kCcALastRun:
            return t.ccALastStep;
        case kCcBLastRun:
            return t.ccBLastStep;
        case kFillModeRun:
            return t.fillMode;
        case kOctaveRun:
            return t.octave;
        case kTransposeRun:
            return t.transpose;
        case kChordCountRun:
            return t.outputChordCount;
        case kRunCount:
            break;
    }
    return 0;
}

// Clamping comes before the cast; otherwise 256 would wrap to 0 instead of becoming 127.
std::uint8_t Byte127(std::int32_t v) noexcept { return static_cast<std::uint8_t>(std::clamp(v, 0, 127)); }
std::int32_t LastStep(std::int32_t v) noexcept { return std::clamp(v, 1, kSeqMaxSteps); }

void DecodeRuns(const std::int32_t* s, int i, TrackImage& t) noexcept {
    auto run = [&](Run r) { return s[RunIndex(r, i)]; };
    // At least 1, because step lengths are derived from it.
    t.resolution = std::max(run(kResolutionRun), 1);
    const std::int32_t channel = run(kChannelRun);
    // Channel 1 becomes 0 and 16 becomes 15; values outside that range go to the nearest end.
    t.channel = static_cast<std::uint8_t>(channel < 1 ? 0 : (channel > 16 ? 15 : channel - 1));
    t.muted = run(kMutedRun) != 0 ? 1 : 0;
    t.controlATarget = Byte127(run(kControlARun));
    t.controlBTarget = Byte127(run(kControlBRun));
    t.portamentoCC = Byte127(run(kPortamentoCCRun));
    t.portamentoOnValue = Byte127(run(kPortamentoOnRun));
    t.portamentoOffValue = Byte127(run(kPortamentoOffRun));
    t.gateLastStep = LastStep(run(kGateLastRun));
    const std::int32_t direction = run(kDirectionRun);
    // An unknown direction or fill mode falls back to its default instead of the nearest value,
    // since these are choices, not amounts.
    t.direction = (direction >= 0 && direction <= 5) ? direction : 0;
    t.tieLastStep = LastStep(run(kTieLastRun));
    t.notesLastStep = LastStep(run(kNotesLastRun));
    t.octaveLastStep = LastStep(run(kOctaveLastRun));
    t.velocityLastStep = LastStep(run(kVelocityLastRun));
    t.lengthLastStep = LastStep(run(kLengthLastRun));
    t.probabilityLastStep = LastStep(run(kProbabilityLastRun));
    t.ccALastStep = LastStep(run(kCcALastRun));
    t.ccBLastStep = LastStep(run(kCcBLastRun));
    const std::int32_t fill = run(kFillModeRun);
    t.fillMode = (fill >= 0 && fill <= 3) ? fill : kTrackImageFillMode;
    t.octave = std::clamp(run(kOctaveRun), -3, 3);
    t.transpose = std::clamp(run(kTransposeRun), -12, 12);
    t.outputChordCount = std::clamp(run(kChordCountRun), 0, kSeqChordSize);
}

void DecodeLanes(const std::int32_t* s, int i, TrackImage& t) noexcept {
    // Limits in the order of the late lanes: octave, velocity, length, probability, then the two
    // controller lanes.
    constexpr std::int32_t kLateMin[] = {-3, 0, 0, 0, 0, 0};
    constexpr std::int32_t kLateMax[] = {3, 127, 100, 6, 201, 201};
    // Uses the count DecodeRuns has already clamped, so the runs must be decoded first. Entries
    // past it keep the zeros of the reset.
    for (int k = 0; k < t.outputChordCount; ++k) t.outputChord[k] = s[kChordAt + i * kSeqChordSize + k];
    const LaneViews<TrackImage> lanes(t);
    for (int step = 0; step < kSeqMaxSteps; ++step) {
        t.gate[step] = s[LaneIndex(kLaneAt[kGateLane], i, step)] != 0 ? 1 : 0;
        t.tie[step] = std::clamp(s[LaneIndex(kLaneAt[kTieLane], i, step)], 0, 2);
        t.notes[step] = s[LaneIndex(kLaneAt[kNotesLane], i, step)];
        t.fix[step] = s[LaneIndex(kLaneAt[kFixLane], i, step)] != 0 ? 1 : 0;
        // A step has at least one note: a stored count of 0 becomes 1 and the first stored note is
        // used.
        const std::int32_t count = std::clamp(s[LaneIndex(kLaneAt[kNoteCountLane], i, step)], 1, kSeqMaxStepNotes);
        t.noteCount[step] = count;
        for (int j = 0; j < kSeqMaxStepNotes; ++j)
            t.stepNotes[step][j] = j < count ? s[StepNoteIndex(i, step, j)] : t.notes[step];
        for (int l = 0; l < 6; ++l)
            lanes.late[l][step] = std::clamp(s[LaneIndex(kLateLaneAt[l], i, step)], kLateMin[l], kLateMax[l]);
    }
}

}  // namespace

bool IsAcceptableSnapshot(const std::int32_t* snapshot, std::size_t count) noexcept {
    // More values than needed are accepted and the surplus ignored; the null and length tests must
    // come before the code is read.
    return snapshot != nullptr && count >= kSnapshotIntCount && snapshot[0] == kSnapshotCode;
}

std::vector<std::int32_t> EncodeSequencerSnapshot(const SequencerImage& image) {
    std::vector<std::int32_t> s(kSnapshotIntCount, 0);
    s[0] = kSnapshotCode;
    s[kTrackCountAt] = image.trackCount;
    s[kSwingAt] = image.swingPercent;
    s[kPoolCountAt] = image.notesPoolCount;
    // The count above is written as it is, but the copy is bounded so that a bad count cannot read
    // outside the pool.
    const int poolCount = std::clamp(image.notesPoolCount, 0, kSeqPoolSize);
    std::copy(image.notesPool, image.notesPool + poolCount, s.begin() + kPoolAt);
    const int tracksWritten = std::clamp(image.trackCount, 0, kTrackCount);
    for (int i = 0; i < kTrackCount; ++i) {
        const TrackImage& t = image.tracks[i];
        for (std::size_t r = 0; r < kRunCount; ++r)
            s[RunIndex(static_cast<Run>(r), i)] = RunValue(t, static_cast<Run>(r));
        const int chord = std::clamp(t.outputChordCount, 0, kSeqChordSize);
        std::copy(t.outputChord, t.outputChord + chord, s.begin() + kChordAt + i * kSeqChordSize);
        // Settings and chords are written for all tracks, lanes only for those in use; the lanes
        // of the others stay zero from the vector's construction.
        if (i >= tracksWritten) continue;
        const LaneViews<const TrackImage> lanes(t);
        for (int step = 0; step < kSeqMaxSteps; ++step) {
            for (int l = 0; l < 5; ++l) s[LaneIndex(kLaneAt[l], i, step)] = lanes.early[l][step];
            for (int l = 0; l < 6; ++l) s[LaneIndex(kLateLaneAt[l], i, step)] = lanes.late[l][step];
            for (int j = 0; j < kSeqMaxStepNotes; ++j) s[StepNoteIndex(i, step, j)] = t.stepNotes[step][j];
        }
    }
    return s;
}

void DecodeSequencerSnapshot(std::int32_t activeTrackCount, const std::int32_t* snapshot,
                             SequencerImage& image) noexcept {
    // The target may be a reused buffer, and tracks skipped below must show defaults, not their
    // former contents.
    ResetSequencerImage(image);
    const std::int32_t active = std::clamp(activeTrackCount, 1, kTrackCount);
    // A snapshot with 6 tracks decoded under an active count of 4 gives 4; a count of 0 or less
    // gives 1.
    image.trackCount = std::clamp(snapshot[kTrackCountAt], 1, active);
    image.swingPercent = std::clamp(snapshot[kSwingAt], kMinSwingPercent, kMaxSwingPercent);
    image.notesPoolCount = std::clamp(snapshot[kPoolCountAt], 0, kSeqPoolSize);
    std::copy(snapshot + kPoolAt, snapshot + kPoolAt + image.notesPoolCount, image.notesPool);
    for (int i = 0; i < kTrackCount; ++i) {
        TrackImage& t = image.tracks[i];
        // Unused tracks get a channel equal to their index; for tracks in use DecodeRuns replaces
        // it with the stored one.
        t.channel = static_cast<std::uint8_t>(i);
        if (i >= image.trackCount) continue;
        DecodeRuns(snapshot, i, t);
        DecodeLanes(snapshot, i, t);
    }
}

}  // namespace zelk
