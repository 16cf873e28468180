// The step clock: how a block window follows the host position, loops,
// jumps, launches and resyncs, and which steps fall due in it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/sequencer/scene_launch.h"
#include "engine/sequencer/sequencer.h"
#include "engine/sequencer/step_timing.h"

namespace zelk {

namespace {

// Held in resyncBar_ until AdvanceClock picks a bar for an armed resync; zero and negative numbers
// can be real bar indices, so the marker is the lowest 64-bit value.
constexpr std::int64_t kResyncBarUncomputed = std::numeric_limits<std::int64_t>::min();
constexpr double kBeatEpsilon = 1e-9;
// 64 samples in beats per (tempo / sample rate).
constexpr double kReleaseGapFactor = 1.0666666666666667;

}  // namespace

bool Sequencer::PassTest::Passed(double beat) const noexcept {
    // The largest offset is added because a late track still reads song beats behind the position:
    // at position 8.1 with an offset of 0.2, a change at beat 8 has not passed for that track yet.
    if (position > beat + largestOffset + kBeatEpsilon) return true;
    // A beat that lay ahead within a bar of the previous end counts as passed when the host loops back.
    return backJump && beat > position + kBeatEpsilon && !(beat + largestOffset > limit);
}

double Sequencer::TrackOffsetBeats(int track) const noexcept {
    // Milliseconds to beats: 100 ms at tempo 120 is 0.2 beats. AdvanceClock must store blockTempo_
    // before this is called for the block.
    return TrackOutputOffset(track) * blockTempo_ / 60000.0;
}

double Sequencer::LargestOffsetBeats() const noexcept {
    // Starting from zero keeps the result from going negative when the tracks all play early.
    double v = 0.0;
    for (int i = 0; i < kTrackCount; ++i) v = std::max(v, TrackOffsetBeats(i));
    return v;
}

void Sequencer::TakeLaunches() noexcept {
    sceneBank_.Take(pendingSceneLaunch_, sceneBankSeen_);
    trackBank_.Take(pendingTrackLaunch_, trackBankSeen_);
    // A scene request of this block is newer than any bank block taken now.
    if (sceneRequestReady_) {
        pendingSceneLaunch_ = sceneRequests_[sceneRequestIndex_];
        sceneRequestReady_ = false;
        // The count lets ScheduleInputsChanged notice a request that moved no bank generation.
        ++sceneRequestCount_;
    }
}

bool Sequencer::CommitLaunch(LaunchBlock& pending, const PassTest& test) noexcept {
    if (!pending.armed || !test.Passed(pending.beat)) return false;
    // Only the target changes here; the running image follows in RebuildSchedule, which the true
    // result makes the caller run.
    targetImage_ = pending.image;
    pending.Disarm();
    return true;
}

bool Sequencer::FireResync(double& resyncBeat, const PassTest& test) noexcept {
    if (!resyncArmed_.load(std::memory_order_relaxed) || !test.Passed(resyncBeat)) return false;
    resyncArmed_.store(false, std::memory_order_relaxed);
    resyncBar_.store(kResyncBarUncomputed, std::memory_order_relaxed);
    // The restart change may not be due yet by the change tolerance; the
    // rebuild that follows drops it, so its origin is taken here.
    if (!test.backJump) schedule_.originBeat = std::max(schedule_.originBeat, resyncBeat);
    // The caller's beat is cleared too, since it is passed on to the rebuild and recorded there as
    // an input.
    resyncBeat = -1.0;
    return true;
}

bool Sequencer::ScheduleInputsChanged(bool armed, double resyncBeat) const noexcept {
    // The first call has no kept origin and so forces a build; after that a rebuild needs a moved
    // generation, a new scene request or a changed resync. The resync beat counts only while armed
    // and has a tolerance, so rounding alone does not rebuild.
    return !originKept_ || static_cast<std::int64_t>(snapshotSeen_) != inputs_.snapshotGeneration ||
           static_cast<std::int64_t>(sceneBankSeen_) != inputs_.sceneGeneration ||
           static_cast<std::int64_t>(trackBankSeen_) != inputs_.trackGeneration ||
           sceneRequestCount_ != inputs_.sceneRequests || armed != inputs_.resyncArmed ||
           (armed && std::fabs(resyncBeat - inputs_.resyncBeat) > kChangeTolerance);
}

void Sequencer::AdvanceClock(double tempo, double p, double blockBeats, double sampleRate, double barLength) noexcept {
    if (!UseSequencerNow()) {
        Stop();
        return;
    }
    blockTempo_ = tempo;
    const double bar = barLength > 0.0 ? barLength : 4.0;
    blockBarLength_ = bar;
    TakeLaunches();
    double r = -1.0;
    if (resyncArmed_.load(std::memory_order_relaxed)) {
        // The bar is picked once and kept, or the target would move ahead with the position. At p
        // = 9.5 in bars of 4 it is bar 3, beat 12; exactly at 12 it is the following bar, beat 16.
        if (resyncBar_.load(std::memory_order_relaxed) == kResyncBarUncomputed)
            resyncBar_.store(static_cast<std::int64_t>(std::floor(p / bar)) + 1, std::memory_order_relaxed);
        r = static_cast<double>(resyncBar_.load(std::memory_order_relaxed)) * bar;
    }
    const double v = LargestOffsetBeats();
    const bool backJump = lastEndValid_ && p + kPositionTolerance < lastEnd_;
    const PassTest test{p, v, backJump, lastEnd_ + bar + v + kBeatEpsilon};
    bool rebuild = CommitLaunch(pendingSceneLaunch_, test);
    // The call stands left of the or so that it runs even when the scene launch has already asked
    // for a rebuild. If both have passed, the track launch's image is the one that stays.
    rebuild = CommitLaunch(pendingTrackLaunch_, test) || rebuild;
    const bool resyncFired = FireResync(r, test);
    rebuild = rebuild || resyncFired;
    // Changes are folded in only once they lie behind the latest track's window; any sooner and
    // that track would switch before its own delayed beat.
    schedule_.ApplyDueChanges(p - v - kPositionTolerance);
    // Read again because FireResync may have just disarmed it.
    const bool armed = resyncArmed_.load(std::memory_order_relaxed);
    if (rebuild || ScheduleInputsChanged(armed, r)) RebuildSchedule(armed, r);
    const BlockStart start = FindBlockStart(p, bar, backJump, resyncFired);
    if (sampleRate > 0.0) states_.releaseGap = std::max(kReleaseGapFactor / sampleRate * tempo, kBeatEpsilon);
    // The start can lie slightly past p, so a very short block could end before it begins; this
    // makes such a block empty instead of reversed.
    const double end = std::max(p + blockBeats, start.start);
    RenderBlock(start.start, end, start.restart);
    UpdateTrackNotes();
    lastEnd_ = end;
    lastEndValid_ = true;
    ran_ = true;
    UpdateReadouts(p, bar);
}

Sequencer::BlockStart Sequencer::FindBlockStart(double p, double bar, bool backJump, bool resyncFired) noexcept {
    // Continue from the previous end rather than from p, so host rounding neither skips a step nor
    // plays one twice.
    if (lastEndValid_ && std::fabs(p - lastEnd_) <= kPositionTolerance) return {lastEnd_, false};
    if (backJump && !resyncFired) {
        // A host loop: keep counting by moving the origin back by the jump,
        // a whole number of bars when the jump is one.
        const double d = lastEnd_ - p;
        // Nearest whole number of bars: going from 16.0005 to 0 in bars of 4 gives d = 16.0005 and
        // z = 16, so the origin moves by exactly 16 and the bar grid stays free of rounding. From
        // 15.5 to 0, z is 16 but half a beat off, so the shift is 15.5.
        const double z = std::floor(d / bar + 0.5) * bar;
        const double shift = (z > 0.0 && std::fabs(d - z) <= kPositionTolerance) ? z : d;
        schedule_.originBeat -= shift;
        // Pending beats move with the origin, or releases queued before the loop would wait for
        // song beats from before the jump.
        ShiftPendingBeats(states_, shift);
        const double l = lastEnd_ - shift;
        // Without a floor, a delayed track may read beats before p and finish the tail of the
        // loop.
        startFloor_ = kNoFloorBeat;
        if (l > p) return {l, false};
        return {p, l < p - kPositionTolerance};
    }
    // First block, forward jump, or a resync on a loop: restart at the bar.
    ReleaseAllTracks(states_, p, events_);
    const double x = p / bar;
    double k = std::floor(x + 0.5);
    // A position just short of a bar counts as that bar: 7.9995 in bars of 4 restarts at 8, while
    // 9.5 falls back to the bar at 8 and starts from 9.5.
    if (std::fabs(p - k * bar) > kPositionTolerance) k = std::floor(x);
    schedule_.originBeat = k * bar;
    // The floor stops delayed tracks from reading beats before the restart, in this block and in
    // those that continue it.
    startFloor_ = std::max(schedule_.originBeat, p);
    return {startFloor_, true};
}

void Sequencer::AddLaunchChange(const LaunchBlock& launch) noexcept {
    ImageChange* c = schedule_.InsertChange(launch.beat);
    if (c == nullptr) return;
    c->hasImage = true;
    // Tracks in the mask have nothing to play in the new image, so their held notes are cut at the
    // change.
    c->cutMask = launch.mask;
    c->image = launch.image;
}

void Sequencer::RebuildSchedule(bool resyncArmed, double resyncBeat) noexcept {
    // Changes are rebuilt from nothing on top of the target image; launches still armed are added
    // again below, so none is lost. The origin survives, which keeps step counting steady across
    // edits.
    schedule_.runningImage = targetImage_;
    schedule_.changeCount = 0;
    if (!originKept_) {
        schedule_.originBeat = 0.0;
        originKept_ = true;
    }
    if (pendingSceneLaunch_.armed) AddLaunchChange(pendingSceneLaunch_);
    if (pendingTrackLaunch_.armed) AddLaunchChange(pendingTrackLaunch_);
    if (resyncArmed) {
        if (ImageChange* c = schedule_.InsertChange(resyncBeat)) {
            c->restart = true;
            // All bits set: a restart cuts every track.
            c->cutMask = -1;
        }
    }
    inputs_.sceneGeneration = static_cast<std::int64_t>(sceneBankSeen_);
    inputs_.trackGeneration = static_cast<std::int64_t>(trackBankSeen_);
    inputs_.snapshotGeneration = static_cast<std::int64_t>(snapshotSeen_);
    inputs_.sceneRequests = sceneRequestCount_;
    inputs_.resyncArmed = resyncArmed;
    inputs_.resyncBeat = resyncBeat;
}

void Sequencer::RenderBlock(double s, double e, bool restart) noexcept {
    if (!(s < e)) return;
    for (int i = 0; i < kTrackCount; ++i) {
        ProcessDueReleases(states_, i, s, s, events_);
        const double d = TrackOffsetBeats(i);
        // Each track reads song beats shifted by its offset: with d = 0.2, a block from 8 to 8.5
        // reads 7.8 to 8.3.
        double f = std::max(s - d, startFloor_);
        bool flag = restart;
        for (int k = 0; k < schedule_.changeCount; ++k) {
            const ImageChange& c = schedule_.changes[k];
            if (c.beat < s - d) continue;
            // Stopping here relies on the changes being sorted by beat.
            if (c.beat >= e - d) break;
            RenderTrackWindow(i, d, f, c.beat, flag);
            if (c.cutMask & (1 << i)) ReleaseTrack(states_, i, c.beat + d, events_);
            if (c.restart) {
                flag = true;
            } else if (f < c.beat) {
                flag = false;
            }
            f = std::max(f, c.beat);
        }
        RenderTrackWindow(i, d, f, e - d, flag);
        // A release due at the block's end belongs to the next block's first sample.
        ProcessDueReleases(states_, i, std::nextafter(e, kNoFloorBeat), kNoFloorBeat, events_);
    }
}

void Sequencer::RenderTrackWindow(int i, double d, double b, double c, bool restart) noexcept {
    if (!(b < c)) return;
    const SequencerImage& image = ImageAt(b);
    if (i >= image.trackCount) return;
    const TrackImage& t = image.tracks[i];
    const double length = StepLength(t.resolution);
    // Step index of the origin, so counters start from zero there: with steps of 0.25 and an
    // origin at 8, o is 32 and step 33 has counter 1.
    const double o = std::floor(OriginAt(b) / length);
    batch_.Clear();
    auto counterOf = [o](double j) { return static_cast<std::int64_t>(j - o); };
    if (restart) {
        const double j = std::floor(b / length);
        const double u = SwingOffset(static_cast<std::int64_t>(j), t.resolution, image.swingPercent) + j * length;
        // A restart inside a step plays that step late, at b. If swing puts it at or after b, the
        // scan below finds it instead, so it is not played twice.
        if (u < b) RenderStep(image, i, counterOf(j), b, length, blockBarLength_, batch_);
    }
    // Start early enough to catch a step whose swing delay carries it into the window.
    const double first = std::floor((b - kMaxSwingDelayBeats) / length);
    double last = std::floor(c / length);
    // The batch holds 128 steps; a longer window would only overflow it.
    if (last - first > 2.0 * kSeqBatchSteps) {
        last = first + 2.0 * kSeqBatchSteps;
        batch_.overflow = true;
    }
    for (double j = first; j <= last; j += 1.0) {
        const double u = SwingOffset(static_cast<std::int64_t>(j), t.resolution, image.swingPercent) + j * length;
        // The half-open test gives a step on the border of two windows to the later one alone.
        if (b <= u && u < c) RenderStep(image, i, counterOf(j), u, length, blockBarLength_, batch_);
    }
    batch_.Flush(d, states_, events_);
}

void Sequencer::Stop() noexcept {
    if (ran_) {
        const std::int32_t first = events_.count;
        ReleaseAllTracks(states_, 0.0, events_);
        // Beat 0.0 is only a placeholder, so these releases are marked to sound at the start of
        // the block.
        events_.MarkImmediateFrom(first);
        UpdateTrackNotes();
        ran_ = false;
        DisarmPendingLaunches();
        // The banks have their own writer; mark what they hold as seen.
        sceneBankSeen_ = sceneBank_.Generation();
        trackBankSeen_ = trackBank_.Generation();
        schedule_.changeCount = 0;
        inputs_.resyncArmed = false;
        inputs_.resyncBeat = -1.0;
        // Unmatched generations make the next run rebuild its schedule.
        inputs_.sceneGeneration = -1;
        inputs_.trackGeneration = -1;
    }
    // With no valid previous end, the next block restarts at a bar.
    lastEndValid_ = false;
    ResetReadouts();
}

bool Sequencer::LaunchSceneSlot(std::int32_t scene, double beat) noexcept {
    if (scene < 0 || scene >= kSceneSlotCount) return false;
    const int spare = 1 - sceneRequestIndex_;
    LaunchBlock& request = sceneRequests_[spare];
    // Reading into the spare block keeps an earlier request intact if the slot gives nothing. The
    // read comes first because it fills the whole block, beat included.
    if (!sceneSlots_[scene].Read(request)) return false;
    request.beat = beat;
    request.armed = 1;
    sceneRequestIndex_ = spare;
    sceneRequestReady_ = true;
    return true;
}

double Sequencer::LaunchRequestedScene(std::int32_t scene) noexcept {
    // NaN tells the caller that nothing was launched, as zero is a valid beat.
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const double position = SongPosition();
    if (!IsPlaying() || !std::isfinite(position)) return kNone;
    const double beat = SceneLaunchBeat(position, SceneLaunchResolution());
    return LaunchSceneSlot(scene, beat) ? beat : kNone;
}

}  // namespace zelk
