// Fixed sizes of the sequencer run time, named once.
#pragma once

#include <cstdint>

#include "document/records/limits.h"

namespace zelk {

inline constexpr int kSeqMaxSteps = 64;
inline constexpr int kSeqMaxStepNotes = 17;
inline constexpr int kSeqPoolSize = 128;
inline constexpr int kSeqChordSize = 16;

inline constexpr int kSeqEventQueueSize = 512;
inline constexpr int kSeqBatchSteps = 128;
inline constexpr int kSeqBatchControllers = 256;
inline constexpr int kSeqBatchMutes = 128;

inline constexpr int kSeqMaxChanges = 4;
inline constexpr int kLaunchBankBlocks = 4;
inline constexpr int kSnapshotBufferCount = 3;
inline constexpr std::uint32_t kInjectedMidiRingSize = 256;

inline constexpr int kTrackOffsetLimitMs = 200;
inline constexpr int kMinSwingPercent = 50;
inline constexpr int kMaxSwingPercent = 75;

// Largest swing delay in beats: the step scan starts this far early.
inline constexpr double kMaxSwingDelayBeats = 0.125;
// A transport beyond these cannot place steps in 64-bit counters: stopped.
inline constexpr double kMaxSongPositionBeats = 1e12;
inline constexpr double kMaxTempo = 1e5;

// Beats within which two song positions count as the same place.
inline constexpr double kPositionTolerance = 0.001;

// Older spellings of kTrackCount and kMidiChannelCount, still read by the
// sequencer's bridge code.
inline constexpr int kSeqTrackCount = kTrackCount;
inline constexpr int kSeqMidiChannels = kMidiChannelCount;

}  // namespace zelk
