// One note of one slot: reads the slot's mono sample, loops it, filters it,
// shapes it with an attack/release envelope and adds it into a stereo pair.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/sampler/lfo.h"
#include "engine/sampler/sample_region.h"
#include "engine/sampler/voice_filter.h"

namespace zelk {

enum class PlaybackState : std::int32_t { kStopped = 0, kPlaying = 1, kInLoop = 2 };
enum class EnvelopeState : std::int32_t { kAttack = 0, kSustain = 1, kRelease = 2, kDone = 3 };

struct VoiceEnvelope {
    EnvelopeState state = EnvelopeState::kDone;
    double level = 0.0;
    double attackIncrement = 0.0;
    double releaseDecrement = 0.0;
    double releaseLength = 0.0;
};

struct VoiceStart {
    const float* samples = nullptr;
    std::int32_t count = 0;
    double sampleRate = 0.0;
    SampleRegion region{};
    std::int32_t loopMode = 0;
    double rate = 1.0;
    double startPosition = 0.0;
    float sampleGain = 1.0f;
    float targetLeft = 1.0f;
    float targetRight = 1.0f;
    double attackLength = 0.0;
    double releaseLength = 0.0;
};

class SamplerVoice {
public:
    void Start(const VoiceStart& s) noexcept;
    // Adds frames samples into left and right; slotLfo is the slot's shared
    // LFO for these frames, or null for the voice's own.
    void Render(float* left, float* right, int frames, const LfoPoint* slotLfo) noexcept;
    void Release() noexcept;
    void SetReleaseLength(double length) noexcept;

    // Rendering refreshes these for a sounding voice every render.
    void SetRegion(const SampleRegion& region, std::int32_t loopMode) noexcept;
    void SetTargetGains(float left, float right, float coefficient) noexcept;
    void SetPitchBendRatio(double ratio) noexcept {
        const double r = ratio > 0.0 ? ratio : 1.0;
        if (std::bit_cast<std::uint64_t>(r) == std::bit_cast<std::uint64_t>(bendRatio_)) return;
        bendRatio_ = r;
        ++readStamp_;
    }
    VoiceFilter& Filter() noexcept { return filter_; }
    const VoiceFilter& Filter() const noexcept { return filter_; }
    VoiceLfo& Lfo() noexcept { return lfo_; }

    // The stages of a render piece of at most kRenderChunk frames, for a
    // renderer that runs the filter of many voices at once: playback,
    // envelope and modulation into x, lfoOffset and envelope (the count
    // rendered; fewer once the voice ends), then the gains into the outputs.
    static constexpr int kRenderChunk = 64;
    void BeginRender(bool ownLfo) noexcept {
        if (ownLfo) lfo_.Resync();
    }
    int ReadPiece(float* x, double* lfoOffset, float* envelope, int frames, const LfoPoint* slotLfo) noexcept;
    void ApplyGains(const float* x, const float* envelope, float* outLeft, float* outRight, int n) noexcept;

    // Legato glide: a new rate reached from the current pitch.
    void Glide(double newRate, double decay) noexcept;
    void Silence() noexcept {
        active_ = false;
        ++readStamp_;
    }

    bool Active() const noexcept { return active_; }
    PlaybackState Playback() const noexcept { return state_; }
    EnvelopeState Envelope() const noexcept { return env_.state; }
    double EnvelopeLevel() const noexcept { return env_.level; }
    double Position() const noexcept { return position_; }
    double Direction() const noexcept { return direction_; }
    double Rate() const noexcept { return rate_; }
    double GlideOffset() const noexcept { return glideOffset_; }
    double GlideRatio() const noexcept { return glideRatio_; }
    // Moves whenever what playback steps from changes other than by the
    // steps themselves (a setter taking a new value, a note event, the
    // voice's own code playing): a renderer keeping a copy of that state
    // between renders takes it again then.
    std::uint32_t ReadStamp() const noexcept { return readStamp_ + lfo_.Changes(); }

private:
    friend class VoiceBank;  // plays and mixes many voices at once
    int RenderChunk(float* outLeft, float* outRight, int frames, const LfoPoint* slotLfo) noexcept;
    [[gnu::always_inline]] float ReadSample(double position) const noexcept;
    [[gnu::always_inline]] bool Crossfades() const noexcept;
    [[gnu::always_inline]] float ReadWithCrossfade(bool crossfades) const noexcept;
    [[gnu::always_inline]] LfoPoint StepModulation(const LfoPoint* slotLfo, int i) noexcept;
    [[gnu::always_inline]] double StepEnvelope() noexcept;
    [[gnu::always_inline]] void Advance(double ratio) noexcept;
    [[gnu::always_inline]] void WrapLoop() noexcept;
    void Reflect() noexcept;
    [[gnu::always_inline]] void StepGlide() noexcept;

    const float* samples_ = nullptr;
    std::int32_t count_ = 0;
    double sampleRate_ = 0.0;
    SampleRegion region_{};
    std::int32_t loopMode_ = 0;
    double rate_ = 0.0;
    double direction_ = 1.0;
    double position_ = 0.0;
    PlaybackState state_ = PlaybackState::kStopped;
    std::uint32_t readStamp_ = 0;
    VoiceLfo lfo_{};
    VoiceFilter filter_{};
    VoiceEnvelope env_{};
    float sampleGain_ = 1.0f;
    float currentLeft_ = 0.0f, currentRight_ = 0.0f, targetLeft_ = 0.0f, targetRight_ = 0.0f, gainCoef_ = 1.0f;
    // Moves when SetTargetGains takes new values; the other changes of the
    // gains come with the filter's edits (a note, the voice's own code).
    std::uint32_t gainStamp_ = 0;
    double glideOffset_ = 0.0, glideRatio_ = 1.0, glideDecay_ = 0.0;
    std::int32_t glideCounter_ = 0;
    double bendRatio_ = 1.0;
    bool active_ = false;
};

}  // namespace zelk
