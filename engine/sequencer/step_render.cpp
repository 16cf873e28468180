/*
 * Turns a due step of a track into notes, controller moves or a mute, then merges these into the
 * event queue by beat. RenderStep finds each lane's own position for the step counter and adds the
 * results to a StepBatch with fixed arrays. Flush walks the three lists side by side and hands
 * them on to the play states, which decide the actual note events. It merges without sorting, so
 * each list must be filled in rising beat order, and it does not empty the batch, so Clear must
 * run before reuse.
 */
#include "engine/sequencer/step_render.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/sequencer/step_timing.h"

namespace zelk {

namespace {

// Each lane's step for one counter; fix, note counts and step notes follow the notes lane.
struct LaneSteps {
    int gate, tie, notes, octave, velocity, length, probability, ccA, ccB;
};

// Each lane wraps at its own last step, so lanes of different lengths shift against each other.
// Playing forward with lengths 16 and 3, counter 16 lands on step 0 of one and step 1 of the
// other.
LaneSteps LaneStepsFor(const TrackImage& t, std::int64_t counter, std::int32_t track) noexcept {
    const std::int32_t direction = (t.direction >= 0 && t.direction <= 5) ? t.direction : 0;
    auto at = [&](std::int32_t last) {
        return StepIndexForDirection(counter, BoundedLastStep(last), direction, track);
    };
    return {at(t.gateLastStep),        at(t.tieLastStep),      at(t.notesLastStep),
            at(t.octaveLastStep),      at(t.velocityLastStep), at(t.lengthLastStep),
            at(t.probabilityLastStep), at(t.ccALastStep),      at(t.ccBLastStep)};
}

struct BarCondition {
    int every;
    int bar;
};
// Indexed by p - 1: 1 and 2 choose one bar of every two, 3 to 6 one bar of every four.
constexpr BarCondition kBarConditions[] = {{2, 0}, {2, 1}, {4, 0}, {4, 1}, {4, 2}, {4, 3}};

bool PassesBarCondition(std::int32_t p, std::int64_t counter, double stepLength, double barLength) noexcept {
    if (p <= 0) return true;
    const BarCondition c = kBarConditions[std::min(p, 6) - 1];
    const double bar = barLength > 0.0 ? barLength : 4.0;
    // The small addend keeps a product just under a bar line from counting as the bar before. With
    // steps of 0.25 and bars of 4 beats, counter 16 gives n = 1, so p = 2 passes and p = 1 does
    // not.
    const double n = std::floor(static_cast<double>(counter) * stepLength / bar + 1e-9);
    const double m = n - std::floor(n / c.every) * c.every;
    return static_cast<int>(m) == c.bar;
}

void AddLaneController(const TrackImage& t, std::int32_t laneValue, std::uint8_t target, double beat,
                       std::int32_t track, StepBatch& batch) noexcept {
    // Zero marks a lane step without a controller, which is why stored values start at 1 and lose
    // that 1 again below.
    if (laneValue <= 0) return;
    const LaneController c = EncodeLaneController(std::min(laneValue, 201) - 1, target);
    batch.AddController({beat, track, t.channel, c.controller, c.value});
}

struct Collected {
    int count = 0;
    std::uint8_t notes[kSeqMaxStepNotes];

    void Add(std::int64_t note) noexcept {
        if (count >= kSeqMaxStepNotes) return;
        const auto n = static_cast<std::uint8_t>(std::clamp<std::int64_t>(note, 0, 127));
        // Compares after clamping, so 130 and 140 become a single 127 and no pitch starts twice
        // within a step.
        if (std::find(notes, notes + count, n) == notes + count) notes[count++] = n;
    }
};

// The base note of one note value, or -1 when it plays nothing. 64-bit so
// that unclamped values cannot overflow before the range checks.
std::int64_t BaseNote(const SequencerImage& image, const TrackImage& t, bool fix, std::int64_t v) noexcept {
    if (fix) return 60 + v;
    const std::int64_t pool = std::min(image.notesPoolCount, static_cast<std::int32_t>(kSeqPoolSize));
    if (pool <= 0) return -1;
    std::int64_t n = image.notesPool[FloorMod(v, pool)];
    if (v < 0 || v >= pool) {
        // With a pool of 5, v = 7 reads entry 2, then moves 12 up in mode 2 or 12 down in mode 3.
        // A negative v counts as zero octaves, so it wraps without a shift.
        const std::int64_t octaves = std::max<std::int64_t>(0, FloorDiv(v, pool));
        switch (t.fillMode) {
            case 0:
                return -1;
            case 2:
                n += 12 * octaves;
                break;
            case 3:
                n -= 12 * octaves;
                break;
            default:
                break;
        }
    }
    return n;
}

void CollectNotes(const SequencerImage& image, const TrackImage& t, const LaneSteps& at, Collected& out) noexcept {
    const int count = std::clamp(t.noteCount[at.notes], 1, kSeqMaxStepNotes);
    const std::int64_t stepOctave = std::clamp(t.octaveSteps[at.octave], -3, 3);
    const std::int64_t shift = 12 * (std::clamp(t.octave, -3, 3) + stepOctave) + std::clamp(t.transpose, -12, 12);
    const int chord = std::clamp(t.outputChordCount, 0, kSeqChordSize);
    for (int j = 0; j < count; ++j) {
        const std::int64_t n = BaseNote(image, t, t.fix[at.notes] != 0, t.stepNotes[at.notes][j]);
        // Leaving the range through the step octave drops the note and its chord, while the
        // track's octave and transpose only lead to clamping in Add. From n = 120, a step octave
        // of 1 is silent; a track octave of 1 gives 132, clamped to 127.
        if (n < 0 || n > 127 || n + 12 * stepOctave < 0 || n + 12 * stepOctave > 127) continue;
        const std::int64_t f = n + shift;
        out.Add(f);
        for (int k = 0; k < chord && out.count < kSeqMaxStepNotes; ++k) out.Add(f + t.outputChord[k]);
    }
}

}  // namespace

// With target 20, w = 100 gives controller 20 and value 100, and w = 150 gives controller 84 and
// value 22.
LaneController EncodeLaneController(std::int32_t w, std::int32_t target) noexcept {
    const auto value = static_cast<std::uint8_t>(w & 0x7F);
    const auto controller = static_cast<std::uint8_t>(w < 128 ? (target & 0x7F) : ((target & 0x3F) | 0x40));
    return {controller, value};
}

std::int32_t EncodeCcLaneValue(std::int32_t target, std::int32_t laneValue) noexcept {
    if (target == 0) return 0;
    return std::clamp(laneValue, -100, 100) + 101;
}

void RenderStep(const SequencerImage& image, std::int32_t track, std::int64_t counter, double beat, double stepLength,
                double barLength, StepBatch& batch) noexcept {
    if (track < 0 || track >= kTrackCount) return;
    const TrackImage& t = image.tracks[track];
    if (t.muted) {
        batch.AddMute({beat, track});
        return;
    }
    const LaneSteps at = LaneStepsFor(t, counter, track);
    // Controllers go out before the gate and the other checks, so an unmuted step that plays no
    // note still moves them.
    AddLaneController(t, t.ccA[at.ccA], t.controlATarget, beat, track, batch);
    AddLaneController(t, t.ccB[at.ccB], t.controlBTarget, beat, track, batch);
    if (t.gate[at.gate] == 0) return;
    if (!PassesBarCondition(t.probability[at.probability], counter, stepLength, barLength)) return;
    const int velocity = std::clamp(t.velocity[at.velocity], 0, 127);
    // MIDI reads a note-on with velocity 0 as a note-off, so such a step adds no notes.
    if (velocity == 0) return;
    Collected collected;
    CollectNotes(image, t, at, collected);
    if (collected.count == 0) return;
    StepNotes s;
    s.beat = beat;
    s.tie = std::clamp(t.tie[at.tie], 0, 2);
    const int length = std::clamp(t.length[at.length], 0, 100);
    // Tied notes have no timed end. Otherwise the length is a percentage of the step, at least 1:
    // a 0.25-beat step sounds for 0.125 beats at length 50 and 0.0025 at length 0.
    s.gateLength = s.tie > 0 ? 0.0 : std::max(length, 1) * stepLength * 0.01;
    s.counter = counter;
    s.track = track;
    s.channel = t.channel;
    s.velocity = static_cast<std::uint8_t>(velocity);
    s.portamentoCC = t.portamentoCC <= 127 ? t.portamentoCC : 0;
    s.portamentoOnValue = t.portamentoOnValue & 0x7F;
    s.portamentoOffValue = t.portamentoOffValue & 0x7F;
    s.portamentoDelay = 0.9 * stepLength;
    s.noteCount = collected.count;
    std::copy(collected.notes, collected.notes + collected.count, s.notes);
    batch.AddNotes(s);
}

void StepBatch::Clear() noexcept {
    noteCount = controllerCount = muteCount = 0;
    overflow = false;
}

void StepBatch::AddNotes(const StepNotes& s) noexcept {
    // A full list drops the new entry; Flush passes the flag on to the queue.
    if (noteCount < kSeqBatchSteps)
        notes[noteCount++] = s;
    else
        overflow = true;
}

void StepBatch::AddController(const StepController& c) noexcept {
    if (controllerCount < kSeqBatchControllers)
        controllers[controllerCount++] = c;
    else
        overflow = true;
}

void StepBatch::AddMute(const StepMute& m) noexcept {
    if (muteCount < kSeqBatchMutes)
        mutes[muteCount++] = m;
    else
        overflow = true;
}

void StepBatch::Flush(double offset, PlayStates& states, SequencerEventQueue& queue) const noexcept {
    if (overflow) queue.overflow = true;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    int n = 0, c = 0, m = 0;
    while (n < noteCount || c < controllerCount || m < muteCount) {
        const bool hasN = n < noteCount, hasC = c < controllerCount, hasM = m < muteCount;
        const double nb = hasN ? notes[n].beat : kNone;
        const double cb = hasC ? controllers[c].beat : kNone;
        if (hasM && (!hasN || mutes[m].beat <= nb) && (!hasC || mutes[m].beat <= cb)) {
            const StepMute& mute = mutes[m++];
            // Releases due earlier keep their own beats and enter the queue ahead of the mute,
            // which then ends whatever still sounds.
            ProcessDueReleases(states, mute.track, mute.beat + offset, kNoFloorBeat, queue);
            ReleaseTrack(states, mute.track, mute.beat + offset, queue);
        } else if (hasN && (!hasC || nb < cb)) {
            StepNotes shifted = notes[n++];
            shifted.beat += offset;
            StartStepNotes(states, shifted, queue);
        } else {
            const StepController& e = controllers[c++];
            const double beat = e.beat + offset;
            ProcessDueReleases(states, e.track, beat, kNoFloorBeat, queue);
            if (e.track >= 0 && e.track < kTrackCount)
                queue.Push({beat, e.track, kSeqController, static_cast<std::uint8_t>(e.channel & 0x0F), e.controller,
                            e.value, kSeqEventLaneController});
        }
    }
}

}  // namespace zelk
