// The editor-facing side of the sequencer: images, launches, scene slots and
// requests. Nothing here waits for the audio thread.
#include <algorithm>
#include <limits>

#include "engine/sequencer/sequencer.h"
#include "engine/sequencer/snapshot_codec.h"

namespace zelk {

namespace {

constexpr std::int64_t kResyncBarUncomputed = std::numeric_limits<std::int64_t>::min();

}  // namespace

void Sequencer::SwapInSnapshotBuffer() noexcept {
    ++snapshotWriteCount_;
    const std::int32_t old = snapshotMiddle_.exchange(snapshotBack_ | kSnapshotDirty, std::memory_order_acq_rel);
    snapshotBack_ = old & kSnapshotIndexMask;
    snapshotGeneration_.fetch_add(1, std::memory_order_acq_rel);
}

void Sequencer::SetSnapshot(const std::int32_t* snapshot, std::size_t count) {
    if (!IsAcceptableSnapshot(snapshot, count)) return;
    {
        std::lock_guard<std::mutex> lock(snapshotMutex_);
        lastSnapshot_.assign(snapshot, snapshot + kSnapshotIntCount);
    }
    // Decoded straight into the buffer the writer owns, then swapped in.
    DecodeSequencerSnapshot(ActiveTrackCount(), snapshot, snapshotBuffers_[snapshotBack_]);
    SwapInSnapshotBuffer();
}

void Sequencer::ScheduleLaunch(const std::int32_t* snapshot, std::size_t count, double beat) noexcept {
    if (!IsAcceptableSnapshot(snapshot, count)) return;
    const std::int32_t index = sceneBank_.Reserve();
    LaunchBlock& block = sceneBank_.Block(index);
    DecodeSequencerSnapshot(ActiveTrackCount(), snapshot, block.image);
    block.beat = beat;
    block.mask = SilentTrackMask(block.image);
    block.armed = 1;
    sceneBank_.Commit(index);
}

void Sequencer::ScheduleTrackLaunch(const std::int32_t* snapshot, std::size_t count, double beat,
                                    std::int32_t track) noexcept {
    if (track < 0 || track >= kSeqTrackCount || !IsAcceptableSnapshot(snapshot, count)) return;
    const std::int32_t index = trackBank_.Reserve();
    LaunchBlock& block = trackBank_.Block(index);
    DecodeSequencerSnapshot(ActiveTrackCount(), snapshot, block.image);
    block.beat = beat;
    block.mask = SilentTrackMask(block.image) & (1 << track);
    block.armed = 1;
    trackBank_.Commit(index);
}

void Sequencer::SetUseSequencer(bool on) noexcept {
    if (useSequencer_.load(std::memory_order_relaxed) == on) return;
    useSequencer_.store(on, std::memory_order_relaxed);
    sceneBank_.Clear();
    trackBank_.Clear();
    reloadRequested_.store(true, std::memory_order_release);
    trackChangeMask_.store(0, std::memory_order_release);
    resetRequested_.store(true, std::memory_order_release);
}

void Sequencer::RequestResync(bool on) noexcept {
    resyncBar_.store(kResyncBarUncomputed, std::memory_order_relaxed);
    resyncArmed_.store(on, std::memory_order_relaxed);
}

void Sequencer::SetActiveTrackCount(std::int32_t n) noexcept {
    const std::int32_t value = std::clamp(n, 1, kSeqTrackCount);
    if (activeTrackCount_.exchange(value, std::memory_order_acq_rel) == value) return;
    reloadRequested_.store(true, std::memory_order_release);
    trackChangeMask_.store(0, std::memory_order_release);
}

void Sequencer::SetTrackOutputOffsets(const std::int32_t* values, std::int32_t count) noexcept {
    std::int32_t changed = 0;
    for (int i = 0; i < kSeqTrackCount; ++i) {
        const std::int32_t raw = (values != nullptr && count > i) ? values[i] : 0;
        const std::int32_t value = std::clamp(raw, -kTrackOffsetLimitMs, kTrackOffsetLimitMs);
        if (trackOffsetMs_[i].exchange(value, std::memory_order_acq_rel) != value) changed |= 1 << i;
    }
    if (changed != 0) trackChangeMask_.fetch_or(changed, std::memory_order_acq_rel);
}

std::int32_t Sequencer::TrackOutputOffset(std::int32_t track) const noexcept {
    if (track < 0 || track >= kSeqTrackCount) return 0;
    return std::clamp(trackOffsetMs_[track].load(std::memory_order_relaxed), -kTrackOffsetLimitMs,
                      kTrackOffsetLimitMs);
}

void Sequencer::StoreScene(std::int32_t scene, const std::int32_t* snapshot, std::size_t count) noexcept {
    if (scene < 0 || scene >= kSceneSlotCount) return;
    SceneSlot& slot = sceneSlots_[scene];
    if (!IsAcceptableSnapshot(snapshot, count)) {
        slot.sequence.store(0, std::memory_order_release);
        return;
    }
    // The exchange orders the odd mark before every write of the slot.
    const std::uint64_t before = slot.sequence.load(std::memory_order_relaxed);
    slot.sequence.exchange(before | 1, std::memory_order_acq_rel);
    DecodeSequencerSnapshot(ActiveTrackCount(), snapshot, slot.block.image);
    slot.block.mask = SilentTrackMask(slot.block.image);
    slot.block.armed = 1;
    slot.block.beat = 0.0;
    slot.sequence.store((before & ~std::uint64_t{1}) + 2, std::memory_order_release);
}

std::uint64_t Sequencer::SceneSequence(std::int32_t scene) const noexcept {
    if (scene < 0 || scene >= kSceneSlotCount) return 0;
    return sceneSlots_[scene].sequence.load(std::memory_order_acquire);
}

}  // namespace zelk
