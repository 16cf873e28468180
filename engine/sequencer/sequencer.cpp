/*
 * Turns each audio block into queued events. RunBlock first takes over the editor's waiting
 * images, requests and injected messages, then advances the clock, or stops if the transport is
 * unusable. Images arrive by exchanging buffer indices and requests by atomic flags, which are
 * consumed as they are read. What the block produces gathers in one event queue, from which the
 * note masks are derived for display. EventSampleOffset relies on the tempo, position and rate
 * that RunBlock saved, so it must be called before the next block replaces them.
 */
#include "engine/sequencer/sequencer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/sequencer/step_timing.h"

namespace zelk {

namespace {

// The lowest value marks "not computed", because bar zero and negative bars can be real when the
// song position is below zero.
constexpr std::int64_t kResyncBarUncomputed = std::numeric_limits<std::int64_t>::min();

// A position or tempo that is not a number or out of all musical range cannot place steps.
bool UsableTransport(const SequencerTransport& t) noexcept {
    // Tempo 0 is accepted: the block is then zero beats long and EventSampleOffset answers 0.
    return std::isfinite(t.tempo) && std::isfinite(t.songPosition) && t.tempo >= 0.0 && t.tempo <= kMaxTempo &&
           std::fabs(t.songPosition) <= kMaxSongPositionBeats;
}

}  // namespace

double BarLengthFromTimeSignature(bool valid, std::int32_t numerator, std::int32_t denominator) noexcept {
    if (valid && denominator > 0) {
        // Dividing 4.0 first keeps this in floating point: 7/8 gives 0.5 * 7 = 3.5 beats. A
        // numerator of zero or less falls through to 4.0.
        const double bar = 4.0 / denominator * numerator;
        if (bar > 0.0) return bar;
    }
    return 4.0;
}

Sequencer::Sequencer() : resyncBar_(kResyncBarUncomputed) {
    InitPlayStates(states_);
    MakeStarterImage(targetImage_);
    MakeStarterImage(schedule_.runningImage);
}

Sequencer::~Sequencer() = default;

void Sequencer::RunBlock(const SequencerTransport& transport, double sampleRate, std::int32_t sampleCount) noexcept {
    // Runs even when the transport is stopped, so note releases, resets and injected messages are
    // still handled. The tempo is zeroed next and stays zero on the Stop path, which places that
    // block's events at sample 0.
    BeginBlock();
    blockTempo_ = 0.0;
    blockSongPosition_ = 0.0;
    blockSampleRate_ = sampleRate;
    if (!transport.running || !UsableTransport(transport)) {
        Stop();
        return;
    }
    const double tempo = transport.tempo;
    // Samples to seconds to beats: 480 samples at 48000 Hz and tempo 120 are 0.01 s, or 0.02
    // beats.
    const double beats = (sampleRate > 0.0 && sampleCount > 0) ? sampleCount / sampleRate * tempo / 60.0 : 0.0;
    const double bar = (std::isfinite(transport.barLength) && transport.barLength > 0.0) ? transport.barLength : 4.0;
    blockTempo_ = tempo;
    blockSongPosition_ = transport.songPosition;
    AdvanceClock(tempo, transport.songPosition, beats, sampleRate, bar);
}

std::int32_t Sequencer::EventSampleOffset(const SequencerEvent& event, std::int32_t sampleCount) const noexcept {
    if (sampleCount <= 0 || (event.flags & kSeqEventImmediate)) return 0;
    if (!(blockTempo_ > 0.0) || !(blockSampleRate_ > 0.0)) return 0;
    // The inverse of the beat count in RunBlock: half a beat past the block start at 120 and 48000
    // Hz is sample 12000. Later events are held at the block's last sample.
    const double samples = (event.beat - blockSongPosition_) / blockTempo_ * 60.0 * blockSampleRate_;
    if (!(samples > 0.0)) return 0;  // also NaN
    const double last = static_cast<double>(sampleCount - 1);
    // Halves to even under the default rounding mode.
    return static_cast<std::int32_t>(std::nearbyint(std::min(samples, last)));
}

// Reads the newest adopted image, not the one scheduled to play. A track on channel 2 with target
// 3 sets bit 2, value 4, in masks[2]; tracks sharing a channel are merged. All masks stay zero
// while the sequencer is off.
void Sequencer::ComputeChannelTargetMasks(std::uint16_t (&masks)[kMidiChannelCount]) const noexcept {
    std::fill(std::begin(masks), std::end(masks), std::uint16_t{0});
    if (!UseSequencerNow()) return;
    const int count = std::clamp(targetImage_.trackCount, 0, kTrackCount);
    for (int i = 0; i < count; ++i) {
        const TrackImage& t = targetImage_.tracks[i];
        if (t.muted) continue;
        for (const std::uint8_t target : {t.controlATarget, t.controlBTarget})
            if (target >= 1 && target <= 16) masks[t.channel & 0x0F] |= static_cast<std::uint16_t>(1u << (target - 1));
    }
}

void Sequencer::AdoptSnapshot() noexcept {
    const std::uint64_t generation = snapshotGeneration_.load(std::memory_order_acquire);
    if (generation == snapshotSeen_) return;
    snapshotSeen_ = generation;
    if ((snapshotMiddle_.load(std::memory_order_acquire) & kSnapshotDirty) == 0) return;
    // Hands the old front buffer back without the dirty bit, so the same image is not taken twice.
    // The audio thread then owns the buffer it received, and the writer cannot touch it while it
    // is copied.
    const std::int32_t old = snapshotMiddle_.exchange(snapshotFront_, std::memory_order_acq_rel);
    snapshotFront_ = old & kSnapshotIndexMask;
    const SequencerImage& image = snapshotBuffers_[snapshotFront_];
    // Notes already sounding on a removed track or an old channel would no longer be matched by
    // the new image, so either change asks for a full release. BeginBlock tests that flag after
    // this call, hence in the same block.
    bool reload = image.trackCount < targetImage_.trackCount;
    const int common = std::clamp(std::min(image.trackCount, targetImage_.trackCount), 0, kTrackCount);
    for (int i = 0; i < common && !reload; ++i) reload = image.tracks[i].channel != targetImage_.tracks[i].channel;
    targetImage_ = image;
    if (reload) reloadRequested_.store(true, std::memory_order_release);
}

void Sequencer::BeginBlock() noexcept {
    AdoptSnapshot();
    TakeEditorRequests();
    const std::int32_t first = events_.count;
    // Releasing all tracks covers any single-track request, so the mask is dropped with it.
    if (reloadRequested_.exchange(false, std::memory_order_acq_rel)) {
        ReleaseAllTracks(states_, 0.0, events_);
        trackChangeMask_.store(0, std::memory_order_release);
    } else {
        ReleaseTrackMask(states_, trackChangeMask_.exchange(0, std::memory_order_acq_rel), 0.0, events_);
    }
    // Must follow the releases, since Reset re-initialises the play states they work from. The
    // events they queued survive it.
    if (resetRequested_.exchange(false, std::memory_order_acq_rel)) Reset();
    InjectedMidiMessage m;
    while (injected_.Pop(m)) QueueInjectedMessage(m.status, m.data1, m.data2);
    events_.MarkImmediateFrom(first);
    UpdateTrackNotes();
}

void Sequencer::QueueInjectedMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept {
    std::uint8_t type;
    const std::uint8_t kind = status & 0xF0;
    if (kind == 0x80) {
        type = kSeqNoteOff;
    } else if (kind == 0x90) {
        // By MIDI convention a note-on with velocity 0 is a note-off. Kinds other than notes and
        // controllers are dropped below.
        type = (data2 & 0x7F) == 0 ? kSeqNoteOff : kSeqNoteOn;
    } else if (kind == 0xB0) {
        type = kSeqController;
    } else {
        return;
    }
    events_.Push({0.0, kInjectedTrack, type, static_cast<std::uint8_t>(status & 0x0F),
                  static_cast<std::uint8_t>(data1 & 0x7F), static_cast<std::uint8_t>(data2 & 0x7F),
                  kSeqEventImmediate});
}

// Walks the queue in order, so the last event for a note decides its bit. Going over earlier
// events again is harmless for that reason.
void Sequencer::UpdateTrackNotes() noexcept {
    for (std::int32_t k = 0; k < events_.count; ++k) {
        const SequencerEvent& e = events_.events[k];
        if (e.track < 0 || e.track >= kTrackCount) continue;
        if (e.type != kSeqNoteOn && e.type != kSeqNoteOff) continue;
        const bool on = e.type == kSeqNoteOn && e.data2 != 0;
        const std::uint8_t note = e.data1 & 0x7F;
        // Two 64-bit words cover the 128 notes: note 69 is bit 5 of the high word. Separate load
        // and store are enough because the editor just reads these masks.
        std::atomic<std::uint64_t>& mask = note < 64 ? notesLow_[e.track] : notesHigh_[e.track];
        const std::uint64_t bit = 1ull << (note & 63);
        const std::uint64_t old = mask.load(std::memory_order_relaxed);
        mask.store(on ? (old | bit) : (old & ~bit), std::memory_order_relaxed);
    }
}

void Sequencer::UpdateReadouts(double p, double barLength) noexcept {
    // Step factors per kind: straight, dotted, triplet.
    struct Kind {
        double perBeat;
        double whole;
    };
    constexpr Kind kKinds[] = {{0.25, 4.0}, {0.16666666666666666, 6.0}, {0.375, 2.6666666666666665}};
    const SequencerImage& image = ImageAt(p);
    const double origin = OriginAt(p);
    constexpr auto kRelaxed = std::memory_order_relaxed;
    sequencePosition_.store(origin, kRelaxed);
    for (int i = 0; i < kTrackCount; ++i) {
        if (i >= image.trackCount) {
            trackStep_[i].store(-1, kRelaxed);
            continue;
        }
        const std::int32_t resolution = image.tracks[i].resolution;
        // The last two digits are the note division and the hundreds select the kind: 116 is a
        // dotted sixteenth. The minimum of 1 prevents a division by zero below.
        const double base = std::max(resolution % 100, 1);
        const int kindCode = resolution / 100;
        const Kind& kind = kKinds[kindCode == 1 ? 1 : (kindCode == 2 ? 2 : 0)];
        // Both terms are floored on the grid that starts at beat 0, then subtracted. Straight 16
        // at position 5.3 with origin 4.0 gives 21 - 16 = step 5.
        trackStep_[i].store(
            static_cast<std::int64_t>(std::floor(p * base * kind.perBeat) - std::floor(origin / (kind.whole / base))),
            kRelaxed);
    }
    songPosition_.store(p, kRelaxed);
    barLength_.store(barLength, kRelaxed);
    // fmod keeps the sign of the position: -1 in a 4-beat bar leaves -1, which is shifted to 3,
    // phase 0.75. barLength must be above zero.
    const double phase = std::fmod(p, barLength);
    barPhase_.store((phase < 0.0 ? phase + barLength : phase) / barLength, kRelaxed);
    transportRunning_.store(true, kRelaxed);
}

void Sequencer::InitRuntime() noexcept { InitPlayStates(states_); }

// A scene request that is ready but not yet taken must go too, or it could still launch after a
// reset.
void Sequencer::DisarmPendingLaunches() noexcept {
    pendingSceneLaunch_.Disarm();
    pendingTrackLaunch_.Disarm();
    sceneRequestReady_ = false;
}

void Sequencer::Reset() noexcept {
    resyncArmed_.store(false, std::memory_order_relaxed);
    resyncBar_.store(kResyncBarUncomputed, std::memory_order_relaxed);
    DisarmPendingLaunches();
    InitRuntime();
    // Drops the pending changes; the running image and the origin beat are left in place.
    schedule_.changeCount = 0;
    // The -1 defaults cannot equal a count that starts at zero, so old inputs are not mistaken for
    // current ones.
    inputs_ = ScheduleInputs{};
    originKept_ = false;
    ClearNoteMasks();
    ResetReadouts();
}

void Sequencer::ResetAll() noexcept {
    InitRuntime();
    Reset();
    // Beyond what Reset does, forgets that a block has run.
    ran_ = false;
}

void Sequencer::ClearNoteMasks() noexcept {
    for (int i = 0; i < kTrackCount; ++i) {
        notesLow_[i].store(0, std::memory_order_relaxed);
        notesHigh_[i].store(0, std::memory_order_relaxed);
    }
}

void Sequencer::ResetReadouts() noexcept {
    constexpr auto kRelaxed = std::memory_order_relaxed;
    for (auto& step : trackStep_) step.store(-1, kRelaxed);
    ClearNoteMasks();
    transportRunning_.store(false, kRelaxed);
    songPosition_.store(0.0, kRelaxed);
    barPhase_.store(0.0, kRelaxed);
    barLength_.store(4.0, kRelaxed);
}

// -1 means either a track index out of range or a track with no step to show.
std::int64_t Sequencer::TrackStep(std::int32_t track) const noexcept {
    return (track >= 0 && track < kTrackCount) ? trackStep_[track].load(std::memory_order_relaxed) : -1;
}

std::uint64_t Sequencer::TrackNotesLow(std::int32_t track) const noexcept {
    return (track >= 0 && track < kTrackCount) ? notesLow_[track].load(std::memory_order_relaxed) : 0;
}

std::uint64_t Sequencer::TrackNotesHigh(std::int32_t track) const noexcept {
    return (track >= 0 && track < kTrackCount) ? notesHigh_[track].load(std::memory_order_relaxed) : 0;
}

}  // namespace zelk
