// What a voice bank keeps between its steps: the shared designs, the lane
// groups and each queued voice's piece buffers. Fixed sizes, allocated with
// the bank.
#pragma once

#include <array>

#include "engine/sampler/filter_designs.h"
#include "engine/sampler/sampler_limits.h"
#include "engine/sampler/voice_bank.h"
#include "engine/sampler/voice_lanes.h"

namespace zelk {

inline constexpr int kLaneGroupCount = (kSamplerVoiceCount + kLanes - 1) / kLanes;

// A lane's low-pass tracking carried through a piece before it is kept.
struct LowPassTrack {
    double smoothed, lfoOffset;
    std::int32_t current, designed, countdown;
    int lastChange;  // index into the group's changes, or -1
    float mix;       // the low-pass mix at the piece's end
};

// What a lane holds from the render before: the sections of a voice whose
// filter has not been edited since, for each stage whose states were taken
// back (a passing stage's lane states run on their own).
struct KeptLane {
    const SamplerVoice* voice;  // null: the lane holds no voice's sections
    std::uint32_t edits;
    bool hpLive, lpLive;
    bool hpSymmetric, lpSymmetric;  // of the voice's sections
    bool empty;                     // as EmptyLane left it
    std::uint64_t piece;            // the piece that last took it: only the one just before counts
    std::uint32_t gains;            // the voice's gain stamp then
};

// What a group's read lane holds from the piece it last read: the voice
// whose playback state it carries on, at its read stamp then. Only the
// piece just before counts: a voice read on other lanes since moved on.
struct KeptRead {
    const SamplerVoice* voice;  // null: nothing to carry on
    std::uint32_t stamp;
    std::uint64_t piece;
    bool ownLfo;
    bool empty;  // as the empty-lane fill left it
};

// The slot LFO frames last looked through in this piece, and what they
// gave: the lanes of a slot run on in the next group.
struct SlotLfoScan {
    const LfoPoint* frames;
    double pitch;
    bool moves;
};

struct VoiceBank::Storage {
    std::array<SlotFilterDesigns, kSlotCount> designs{};
    std::array<LaneGroup, kLaneGroupCount> groups{};
    std::array<std::array<int, kLanes>, kLaneGroupCount> lanes{};  // entry of each lane
    std::array<int, kLaneGroupCount> used{};
    // The group's four lanes each hold a voice on them for the whole piece
    // (set by the read, cleared when a lane filters alone).
    std::array<bool, kLaneGroupCount> whole{};
    std::array<std::array<LowPassTrack, kLanes>, kLaneGroupCount> tracks{};
    std::array<std::array<KeptLane, kLanes>, kLaneGroupCount> kept{};
    std::array<LaneGroup*, kLaneGroupCount> fast{};
    // Each group's playback lanes, carried from piece to piece and render to
    // render while a lane holds the same voice, unchanged.
    std::array<ReadLanes, kLaneGroupCount> reads{};
    std::array<std::array<KeptRead, kLanes>, kLaneGroupCount> keptReads{};
    SlotLfoScan lfoScan{};
    // What a lane on its own LFO reads for the slot LFO: one set for all
    // groups, so the groups' lanes take no more cache than they must.
    std::array<LfoPoint, kPieceFrames> steadyLfo{};
    std::uint64_t piece = 0;  // counts the pieces rendered
    // Where an empty lane reads from.
    alignas(32) float silentSample[1] = {0.0f};

    alignas(32) float x[kSamplerVoiceCount][kPieceFrames];
    alignas(32) double lfo[kSamplerVoiceCount][kPieceFrames];
    alignas(32) float envelope[kSamplerVoiceCount][kPieceFrames];
    alignas(32) float outLeft[kSamplerVoiceCount][kPieceFrames];
    alignas(32) float outRight[kSamplerVoiceCount][kPieceFrames];
};

}  // namespace zelk
