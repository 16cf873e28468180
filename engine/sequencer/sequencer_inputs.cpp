// The editor-facing side of the sequencer: images, launches, scene slots and
// requests. Nothing here waits for the audio thread.
#include <algorithm>
#include <limits>

#include "engine/sequencer/sequencer.h"
#include "engine/sequencer/snapshot_codec.h"

namespace zelk {

namespace {

constexpr std::int64_t kResyncBarUncomputed = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kResyncNone = 0;
constexpr std::int32_t kResyncArm = 1;
constexpr std::int32_t kResyncDisarm = 2;

}  // namespace

void Sequencer::SwapInSnapshotBuffer() noexcept {
    ++snapshotWriteCount_;
    // The filled buffer is traded for the middle one, which becomes the next to write, so neither
    // side waits. Release order publishes the decoded image with its index, and acquire order lets
    // the buffer received be overwritten. snapshotBack_ is a plain member, so there can be only
    // one writer at a time.
    const std::int32_t old = snapshotMiddle_.exchange(snapshotBack_ | kSnapshotDirty, std::memory_order_acq_rel);
    snapshotBack_ = old & kSnapshotIndexMask;
    // Raised after the swap, so a reader that sees the new generation can already find the new
    // image.
    snapshotGeneration_.fetch_add(1, std::memory_order_acq_rel);
}

bool Sequencer::SetSnapshot(const std::int32_t* snapshot, std::size_t count) {
    if (!IsAcceptableSnapshot(snapshot, count)) return false;
    {
        std::lock_guard<std::mutex> lock(snapshotMutex_);
        // Exactly kSnapshotIntCount values are kept, even when the caller passes more. The lock
        // covers this copy alone and is released before the slower decoding.
        lastSnapshot_.assign(snapshot, snapshot + kSnapshotIntCount);
    }
    // Decoded straight into the buffer the writer owns, then swapped in.
    DecodeSequencerSnapshot(ActiveTrackCount(), snapshot, snapshotBuffers_[snapshotBack_]);
    SwapInSnapshotBuffer();
    return true;
}

void Sequencer::ClearSnapshot() {
    {
        std::lock_guard<std::mutex> lock(snapshotMutex_);
        lastSnapshot_.clear();
    }
    ResetSequencerImage(snapshotBuffers_[snapshotBack_]);
    SwapInSnapshotBuffer();
}

void Sequencer::DecodeLaunch(const std::int32_t* snapshot, LaunchBlock& block) noexcept {
    DecodeSequencerSnapshot(ActiveTrackCount(), snapshot, block.image);
    // Tracks with nothing to play in the new image are the ones to cut when it starts. The beat is
    // left for the caller to fill in.
    block.mask = SilentTrackMask(block.image);
    block.armed = 1;
}

void Sequencer::ScheduleLaunch(const std::int32_t* snapshot, std::size_t count, double beat) noexcept {
    if (!IsAcceptableSnapshot(snapshot, count)) return;
    LaunchBlock block;
    DecodeLaunch(snapshot, block);
    block.beat = beat;
    sceneBank_.Publish(block);
}

void Sequencer::ScheduleTrackLaunch(const std::int32_t* snapshot, std::size_t count, double beat,
                                    std::int32_t track) noexcept {
    if (track < 0 || track >= kTrackCount || !IsAcceptableSnapshot(snapshot, count)) return;
    LaunchBlock block;
    DecodeLaunch(snapshot, block);
    block.beat = beat;
    // The block still carries the whole image; only the cut is narrowed. For track 2 the mask
    // keeps bit value 4 if that track is silent and becomes 0 otherwise.
    block.mask &= 1 << track;
    trackBank_.Publish(block);
}

// The audio thread applies the flag, releases everything (its reload also
// drops any tracks marked changed) and resets; the editor only clears the
// banks it writes itself.
void Sequencer::SetUseSequencer(bool on) noexcept {
    // Repeating the current setting must not clear launches or cause a reload.
    if (useSequencerRequested_.load(std::memory_order_relaxed) == on) return;
    useSequencerRequested_.store(on, std::memory_order_relaxed);
    sceneBank_.Clear();
    trackBank_.Clear();
    // Stored with release after the value, so the audio thread that sees the flag also reads the
    // new setting.
    useSequencerChanged_.store(true, std::memory_order_release);
    reloadRequested_.store(true, std::memory_order_release);
    resetRequested_.store(true, std::memory_order_release);
}

void Sequencer::RequestResync(bool on) noexcept {
    // There is one slot for requests: a disarm sent before the next block replaces an arm not yet
    // taken.
    resyncRequest_.store(on ? kResyncArm : kResyncDisarm, std::memory_order_release);
}

bool Sequencer::IsResyncPending() const noexcept {
    const std::int32_t request = resyncRequest_.load(std::memory_order_acquire);
    // A request not yet taken decides the answer, since it will overwrite the armed state at the
    // next block.
    if (request != kResyncNone) return request == kResyncArm;
    return resyncArmed_.load(std::memory_order_relaxed);
}

// Audio thread, start of a block.
void Sequencer::TakeEditorRequests() noexcept {
    if (useSequencerChanged_.exchange(false, std::memory_order_acq_rel))
        useSequencer_ = useSequencerRequested_.load(std::memory_order_relaxed);
    std::int32_t request = resyncRequest_.load(std::memory_order_acquire);
    if (request == kResyncNone) return;
    // The bar is forgotten so that AdvanceClock picks a fresh one from the position of the block
    // that takes the request.
    resyncBar_.store(kResyncBarUncomputed, std::memory_order_relaxed);
    resyncArmed_.store(request == kResyncArm, std::memory_order_relaxed);
    // A newer request stays for the next block.
    resyncRequest_.compare_exchange_strong(request, kResyncNone, std::memory_order_acq_rel);
}

void Sequencer::SetActiveTrackCount(std::int32_t n) noexcept {
    const std::int32_t value = std::clamp(n, 1, kTrackCount);
    // The reload also drops the tracks marked changed, on the audio thread.
    if (activeTrackCount_.exchange(value, std::memory_order_acq_rel) == value) return;
    reloadRequested_.store(true, std::memory_order_release);
}

void Sequencer::SetTrackOutputOffsets(const std::int32_t* values, std::int32_t count) noexcept {
    std::int32_t changed = 0;
    for (int i = 0; i < kTrackCount; ++i) {
        // A null array or one that is too short sets the remaining tracks to 0 rather than leaving
        // their old offsets.
        const std::int32_t raw = (values != nullptr && count > i) ? values[i] : 0;
        const std::int32_t value = std::clamp(raw, -kTrackOffsetLimitMs, kTrackOffsetLimitMs);
        if (trackOffsetMs_[i].exchange(value, std::memory_order_acq_rel) != value) changed |= 1 << i;
    }
    // Bits are added, not stored, so changes the audio thread has not collected yet are kept.
    if (changed != 0) trackChangeMask_.fetch_or(changed, std::memory_order_acq_rel);
}

std::int32_t Sequencer::TrackOutputOffset(std::int32_t track) const noexcept {
    if (track < 0 || track >= kTrackCount) return 0;
    return std::clamp(trackOffsetMs_[track].load(std::memory_order_relaxed), -kTrackOffsetLimitMs, kTrackOffsetLimitMs);
}

void Sequencer::StoreScene(std::int32_t scene, const std::int32_t* snapshot, std::size_t count) noexcept {
    if (scene < 0 || scene >= kSceneSlotCount) return;
    SceneSlot& slot = sceneSlots_[scene];
    if (!IsAcceptableSnapshot(snapshot, count)) {
        // An unacceptable snapshot, null included, clears the slot; this is how a scene is
        // removed.
        slot.Empty();
        return;
    }
    LaunchBlock block;
    DecodeLaunch(snapshot, block);
    // Only a filler, because LaunchSceneSlot sets the real beat when the scene is launched.
    block.beat = 0.0;
    slot.Write(block);
}

std::uint64_t Sequencer::SceneSequence(std::int32_t scene) const noexcept {
    if (scene < 0 || scene >= kSceneSlotCount) return 0;
    return sceneSlots_[scene].Sequence();
}

bool Sequencer::SceneStored(std::int32_t scene) const noexcept {
    return scene >= 0 && scene < kSceneSlotCount && sceneSlots_[scene].Stored();
}

}  // namespace zelk
