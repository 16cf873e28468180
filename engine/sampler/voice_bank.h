// The voices of one render, side by side: in each piece of up to 64 frames
// groups of four voices play, filter and mix on lanes, stage by stage, and
// the results are added into the busses in the order the voices were
// queued. Events are rendered for their frame by the voice's own code; a
// voice in a rare state (a glide under way, its own LFO on the pitch, a
// filter or drive ramp, ending in the piece) renders the piece alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/sampler/filter_designs.h"
#include "engine/sampler/lfo.h"
#include "engine/sampler/sampler_limits.h"
#include "engine/sampler/sampler_voice.h"
#include "engine/sampler/voice_lanes.h"

namespace zelk {

struct LowPassTrack;

enum class VoicePath : std::int32_t {
    kPerVoice = 0,     // each voice alone, start to end (the reference)
    kScalarLanes = 1,  // the lane stages on plain arrays
    kAvx2Lanes = 2,    // the lane stages on AVX2 registers
};

// AVX2 lanes where the processor has AVX2, else scalar lanes.
VoicePath BestVoicePath() noexcept;
// The path a new bank starts with: the best available, unless a test runner
// or a benchmark set another before creating any sampler.
VoicePath DefaultVoicePath() noexcept;
void SetDefaultVoicePath(VoicePath path) noexcept;

class VoiceBank {
public:
    VoiceBank();
    ~VoiceBank();
    VoiceBank(const VoiceBank&) = delete;
    VoiceBank& operator=(const VoiceBank&) = delete;

    // AVX2 lanes on a processor without AVX2 fall back to scalar lanes.
    void SetPath(VoicePath path) noexcept;
    VoicePath Path() const noexcept { return path_; }
    SlotFilterDesigns& Designs(int slot) noexcept;

    // Audio thread: queue the voices of a render, then render them all.
    void Clear() noexcept { count_ = 0; }
    // Add for voices[v] of every bit v of queued, lowest first: one call a slot.
    void AddVoices(SamplerVoice* voices, std::uint32_t queued, int slot, const LfoPoint* slotLfo, float* left,
                   float* right) noexcept;
    void Render(int frames) noexcept;

private:
    struct Entry {
        SamplerVoice* voice;
        const LfoPoint* lfo;
        float* left;
        float* right;
        int slot;
        int count;  // frames read in the current piece
        int group;  // the lanes it takes this piece
        int lane;
        bool alone;  // its filter and gains ran alone this piece
        bool done;
    };
    struct Storage;
    enum class LaneStage : std::int32_t { kSteady, kPass, kRamp, kRare };
    // A low-pass mix that stays at full, passes all through, or else ramps.
    static LaneStage StageOf(bool steady, bool pass) noexcept;

    static LaneStage TrackLowPass(const VoiceFilter& f, int n, SlotFilterDesigns& designs, LaneGroup& q, int lane,
                                  LowPassTrack& t) noexcept;
    static bool TrackGroup(const VoiceFilter* const* filters, SlotFilterDesigns* const* designs, int used, int n,
                           LaneGroup& q, LowPassTrack* tracks, LaneStage* stages, bool avx2) noexcept;
    // TrackGroup's work on SSE2 and on AVX2 registers, with the same outcome.
    static bool TrackGroupPlain(const VoiceFilter* const* filters, SlotFilterDesigns* const* designs, int used, int n,
                                LaneGroup& q, LowPassTrack* tracks, LaneStage* stages) noexcept;
    static bool TrackGroupAvx2(const VoiceFilter* const* filters, SlotFilterDesigns* const* designs, int used, int n,
                               LaneGroup& q, LowPassTrack* tracks, LaneStage* stages) noexcept;
    static float TrackedMix(LaneGroup& q, int lane, const VoiceFilter& f, int first,
                            const std::int32_t (*index)[kLanes], int count, int n, LaneStage& stage) noexcept;
    static LaneStage TrackAllThrough(const VoiceFilter& f, int n, SlotFilterDesigns& designs, LaneGroup& q, int lane,
                                     LowPassTrack& t) noexcept;

    void RenderPiece(int base, int n) noexcept;
    void ReadGroups(int groupCount, int base, int n) noexcept;
    void ReadGroup(int group, int base, int n) noexcept;
    void ReadAlone(int group, int base, int n) noexcept;
    bool GatherReadLane(ReadLanes& r, int l, int entry) noexcept;
    bool TakeReadLanes(int group, int base, int n) noexcept;
    void ForgetReads(int group) noexcept;
    void ScatterReadLane(const ReadLanes& r, int l, int entry) const noexcept;
    void FilterGroups(int groupCount, int n) noexcept;
    void GatherGroup(int group, int n) noexcept;
    void TakeLane(int group, int lane, LaneStage lowPass) noexcept;
    void ScatterGroup(int group) noexcept;
    void RenderAlone(int group, int lane) noexcept;
    void AddOutputs(int groupCount, int base, int n) noexcept;
    void AddEntry(int entry, int base) noexcept;

    VoicePath path_ = VoicePath::kScalarLanes;
    const LaneKernels* kernels_ = nullptr;
    std::unique_ptr<Storage> storage_;
    std::array<Entry, kSamplerVoiceCount> entries_{};
    int count_ = 0;
};

}  // namespace zelk
