// The six-track step sequencer run time: plays SequencerImages against the
// host's transport and queues its notes and controller moves per block.
// Lives inside the heap-allocated Engine (it holds many images).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/sequencer/injected_midi_ring.h"
#include "engine/sequencer/launch_bank.h"
#include "engine/sequencer/playback_schedule.h"
#include "engine/sequencer/sequencer_event.h"
#include "engine/sequencer/sequencer_image.h"
#include "engine/sequencer/step_render.h"
#include "engine/sequencer/track_play_state.h"

namespace zelk {

// The host's musical time for one block, read from its process context.
struct SequencerTransport {
    bool running = false;  // playing, with musical time and tempo valid
    double tempo = 0.0;    // quarter notes per minute
    double songPosition = 0.0;
    double barLength = 4.0;
};

static_assert(std::atomic<double>::is_always_lock_free && std::atomic<std::uint64_t>::is_always_lock_free,
              "read-outs and counters are plain words on the audio thread");

// 4 beats unless the signature is valid and gives a positive bar.
double BarLengthFromTimeSignature(bool valid, std::int32_t numerator, std::int32_t denominator) noexcept;

class Sequencer {
public:
    Sequencer();
    ~Sequencer();
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    // ---- Audio thread ----
    // One block: BeginBlock, then AdvanceClock or Stop. The events stay in
    // Events() until ClearEvents().
    void RunBlock(const SequencerTransport& transport, double sampleRate, std::int32_t sampleCount) noexcept;
    const SequencerEventQueue& Events() const noexcept { return events_; }
    // Sample offset of a queued event in the block RunBlock last ran.
    std::int32_t EventSampleOffset(const SequencerEvent& event, std::int32_t sampleCount) const noexcept;
    void ClearEvents() noexcept { events_.Clear(); }
    // Bit (target - 1) of a channel's mask: an unmuted track on that channel
    // drives that controller-lane target.
    void ComputeChannelTargetMasks(std::uint16_t (&masks)[kMidiChannelCount]) const noexcept;

    void BeginBlock() noexcept;
    void AdvanceClock(double tempo, double songPosition, double blockBeats, double sampleRate,
                      double barLength) noexcept;
    void Stop() noexcept;
    // A scene request made on the audio thread: launches the stored scene at
    // the beat through state the audio thread owns. False, keeping any
    // earlier request of the block, when the slot is empty or being written.
    bool LaunchSceneSlot(std::int32_t scene, double beat) noexcept;
    // A scene request: launches the slot at the next launch point when the
    // last block ran; the beat obtained, or NaN when nothing was launched.
    double LaunchRequestedScene(std::int32_t scene) noexcept;

    // ---- Lifecycle (audio thread idle, or from BeginBlock) ----
    void InitRuntime() noexcept;
    void Reset() noexcept;
    void ResetAll() noexcept;
    void ResetReadouts() noexcept;
    void ClearNoteMasks() noexcept;

    // ---- Editor thread (and the host's main thread during a restore) ----
    // False, changing nothing, unless the values are a valid snapshot.
    bool SetSnapshot(const std::int32_t* snapshot, std::size_t count);
    // A restored project without a sequence: the empty image runs and no
    // snapshot is kept.
    void ClearSnapshot();
    void ScheduleLaunch(const std::int32_t* snapshot, std::size_t count, double beat) noexcept;
    void ScheduleTrackLaunch(const std::int32_t* snapshot, std::size_t count, double beat, std::int32_t track) noexcept;
    void CancelTrackLaunch() noexcept { trackBank_.Clear(); }
    // A change is a request the next block carries out: the flag, a reload
    // and a reset; both banks are cleared here.
    void SetUseSequencer(bool on) noexcept;
    // The value last asked for.
    bool UseSequencer() const noexcept { return useSequencerRequested_.load(std::memory_order_relaxed); }
    void RequestReload() noexcept { reloadRequested_.store(true, std::memory_order_release); }
    void MarkTracksChanged(std::int32_t mask) noexcept { trackChangeMask_.fetch_or(mask, std::memory_order_acq_rel); }
    bool InjectMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept {
        return injected_.Push(status, data1, data2);
    }
    // Armed or disarmed by the next block; arming again re-computes the bar.
    void RequestResync(bool on) noexcept;
    bool IsResyncPending() const noexcept;
    void SetActiveTrackCount(std::int32_t n) noexcept;
    std::int32_t ActiveTrackCount() const noexcept { return activeTrackCount_.load(std::memory_order_relaxed); }
    void SetTrackOutputOffsets(const std::int32_t* values, std::int32_t count) noexcept;
    std::int32_t TrackOutputOffset(std::int32_t track) const noexcept;
    // An acceptable snapshot is stored; anything else empties the slot.
    void StoreScene(std::int32_t scene, const std::int32_t* snapshot, std::size_t count) noexcept;
    void SetSceneLaunchResolution(std::int32_t value) noexcept { sceneLaunchResolution_.store(value); }
    std::int32_t SceneLaunchResolution() const noexcept { return sceneLaunchResolution_.load(); }
    std::uint64_t SceneSequence(std::int32_t scene) const noexcept;
    // Writer side: whether the slot holds a valid image.
    bool SceneStored(std::int32_t scene) const noexcept;

    // ---- Read-outs, read by the editor without synchronisation ----
    std::int64_t TrackStep(std::int32_t track) const noexcept;
    std::uint64_t TrackNotesLow(std::int32_t track) const noexcept;
    std::uint64_t TrackNotesHigh(std::int32_t track) const noexcept;
    bool IsPlaying() const noexcept { return transportRunning_.load(std::memory_order_relaxed); }
    double SongPosition() const noexcept { return songPosition_.load(std::memory_order_relaxed); }
    double SequencePosition() const noexcept { return sequencePosition_.load(std::memory_order_relaxed); }
    double BarPhase() const noexcept { return barPhase_.load(std::memory_order_relaxed); }
    double BeatsPerBar() const noexcept { return barLength_.load(std::memory_order_relaxed); }

    // ---- The saved snapshot and kept blob bytes, under the snapshot mutex ----
    std::mutex& SnapshotMutex() noexcept { return snapshotMutex_; }
    std::vector<std::int32_t>& LastSnapshot() noexcept { return lastSnapshot_; }
    std::vector<std::uint8_t>& KeptBlobBytes() noexcept { return keptBlobBytes_; }

    // ---- Audio-side views ----
    const SequencerImage& TargetImage() const noexcept { return targetImage_; }
    const SequencerImage& ImageAt(double beat) const noexcept { return schedule_.ImageAt(beat); }
    double OriginAt(double beat) const noexcept { return schedule_.OriginAt(beat); }

private:
    struct ScheduleInputs {
        std::int64_t sceneGeneration = -1;
        std::int64_t trackGeneration = -1;
        bool resyncArmed = false;
        double resyncBeat = -1.0;
        std::int64_t snapshotGeneration = -1;
        std::int64_t sceneRequests = -1;
    };

    void AdoptSnapshot() noexcept;
    void TakeLaunches() noexcept;
    bool ScheduleInputsChanged(bool armed, double resyncBeat) const noexcept;
    void RebuildSchedule(bool resyncArmed, double resyncBeat) noexcept;
    void AddLaunchChange(const LaunchBlock& launch) noexcept;
    double TrackOffsetBeats(int track) const noexcept;
    double LargestOffsetBeats() const noexcept;
    // Whether a launch or resync beat has been passed by this block.
    struct PassTest {
        double position;
        double largestOffset;
        bool backJump;
        double limit;
        bool Passed(double beat) const noexcept;
    };
    bool CommitLaunch(LaunchBlock& pending, const PassTest& test) noexcept;
    bool FireResync(double& resyncBeat, const PassTest& test) noexcept;
    struct BlockStart {
        double start;
        bool restart;
    };
    BlockStart FindBlockStart(double songPosition, double barLength, bool backJump, bool resyncFired) noexcept;
    void RenderBlock(double start, double end, bool restart) noexcept;
    void RenderTrackWindow(int track, double offset, double from, double to, bool restart) noexcept;
    void UpdateTrackNotes() noexcept;
    void UpdateReadouts(double songPosition, double barLength) noexcept;
    void QueueInjectedMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept;
    void SwapInSnapshotBuffer() noexcept;
    void DisarmPendingLaunches() noexcept;
    void TakeEditorRequests() noexcept;
    void DecodeLaunch(const std::int32_t* snapshot, LaunchBlock& block) noexcept;
    bool UseSequencerNow() const noexcept { return useSequencer_; }

    // Audio-owned playback.
    PlaybackSchedule schedule_;
    PlayStates states_;
    SequencerEventQueue events_;
    StepBatch batch_;
    SequencerImage targetImage_;
    LaunchBlock pendingSceneLaunch_;
    LaunchBlock pendingTrackLaunch_;
    // Two so that a refused copy never overwrites a ready request.
    LaunchBlock sceneRequests_[2];
    int sceneRequestIndex_ = 0;
    bool sceneRequestReady_ = false;
    std::int64_t sceneRequestCount_ = 0;
    std::uint64_t sceneBankSeen_ = 0;
    std::uint64_t trackBankSeen_ = 0;
    ScheduleInputs inputs_;
    bool originKept_ = true;
    bool lastEndValid_ = false;
    double lastEnd_ = 0.0;
    // No step before the position the transport started from is played.
    double startFloor_ = kNoFloorBeat;
    bool ran_ = false;
    double blockTempo_ = 0.0;
    double blockSongPosition_ = 0.0;
    double blockSampleRate_ = 0.0;
    double blockBarLength_ = 4.0;

    // Triple buffer of the current image: the writer fills `back`, swaps it
    // with `middle`; the reader swaps `front` with a dirty `middle`.
    static constexpr std::int32_t kSnapshotDirty = 4;
    static constexpr std::int32_t kSnapshotIndexMask = 3;
    SequencerImage snapshotBuffers_[kSnapshotBufferCount];
    std::int32_t snapshotBack_ = 0;
    std::int32_t snapshotFront_ = 2;
    std::atomic<std::int32_t> snapshotMiddle_{1};
    std::uint64_t snapshotWriteCount_ = 0;
    std::atomic<std::uint64_t> snapshotGeneration_{0};
    std::uint64_t snapshotSeen_ = 0;

    LaunchBank sceneBank_;
    LaunchBank trackBank_;
    SceneSlot sceneSlots_[kSceneSlotCount];

    // Requests written by the editor, consumed by the audio thread.
    std::atomic<std::int32_t> sceneLaunchResolution_{1};
    std::atomic<bool> resyncArmed_{false};
    std::atomic<std::int64_t> resyncBar_;
    std::atomic<std::int32_t> activeTrackCount_{kTrackCount};
    std::atomic<std::int32_t> trackOffsetMs_[kTrackCount] = {};
    std::atomic<bool> resetRequested_{false};
    // The editor's flag, carried into the audio thread's copy by the next block.
    std::atomic<bool> useSequencerRequested_{true};
    std::atomic<bool> useSequencerChanged_{false};
    bool useSequencer_ = true;
    // A resync request: kResyncNone, kResyncArm or kResyncDisarm.
    std::atomic<std::int32_t> resyncRequest_{0};
    std::atomic<bool> reloadRequested_{false};
    std::atomic<std::int32_t> trackChangeMask_{0};
    InjectedMidiRing injected_;

    // Read-outs: written by the audio thread, polled by the editor (relaxed).
    std::atomic<std::int64_t> trackStep_[kTrackCount] = {};
    std::atomic<std::uint64_t> notesLow_[kTrackCount] = {};
    std::atomic<std::uint64_t> notesHigh_[kTrackCount] = {};
    std::atomic<bool> transportRunning_{false};
    std::atomic<double> songPosition_{0.0};
    std::atomic<double> sequencePosition_{0.0};
    std::atomic<double> barPhase_{0.0};
    std::atomic<double> barLength_{4.0};

    std::mutex snapshotMutex_;
    std::vector<std::int32_t> lastSnapshot_;
    std::vector<std::uint8_t> keptBlobBytes_;
};

}  // namespace zelk
