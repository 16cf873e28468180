// Playback over a lane group, written once for any lane type O (see
// voice_stages.h): positions, envelopes and LFOs stepped as the voice's own
// code steps them.
#pragma once

#include <cstdint>

#include "engine/sampler/voice_lanes.h"

namespace zelk::stages {

// Playback of a group until a frame where some lane has an event. At such
// a frame the other lanes go on and the event lanes keep their state, for
// the voice's own code to render that frame.
// The flags drop what no lane of the group needs this piece: the voices'
// own LFOs, the LFO delay's fade, the crossfade window, a moving envelope.
template <class O, bool kOwnLfo, bool kFade, bool kCrossfade, bool kEnvelope>
int ReadRun(ReadLanes& r, int begin, int n, std::uint32_t& events) noexcept {
    using D = typename O::D;
    using F = typename O::F;
    using DM = typename O::DM;
    const D zero = O::Set(0.0), one = O::Set(1.0), hundred = O::Set(100.0), minusHundred = O::Set(-100.0);
    const D count = O::LoadD(r.count), lastIndex = O::LoadD(r.lastIndex);
    const DM forward = O::LoadDM(r.forward), crossfades = O::LoadDM(r.crossfades), alive = O::LoadDM(r.alive);
    const DM attacking = O::LoadDM(r.attacking), releasing = O::LoadDM(r.releasing);
    const DM own = O::LoadDM(r.ownLfo), toLowPass = O::LoadDM(r.lfoToLowPass), delayed = O::LoadDM(r.delayed);
    const D step = O::LoadD(r.step), glide = O::LoadD(r.glideRatio), upper = O::LoadD(r.upper),
            lower = O::LoadD(r.lower);
    const D loopEnd = O::LoadD(r.loopEnd), loopStart = O::LoadD(r.loopStart), loopLength = O::LoadD(r.loopLength),
            crossfade = O::LoadD(r.crossfade);
    const D attack = O::LoadD(r.attack), release = O::LoadD(r.release);
    const D stepSine = O::LoadD(r.stepSine), stepCosine = O::LoadD(r.stepCosine), increment = O::LoadD(r.increment),
            depth = O::LoadD(r.depth), delay = O::LoadD(r.delay), inverseDelay = O::LoadD(r.inverseDelay);
    const F sampleGain = O::LoadF(r.sampleGain);
    D position = O::LoadD(r.position), level = O::LoadD(r.level);
    D phase = O::LoadD(r.phase), counter = O::LoadD(r.counter), sine = O::LoadD(r.sine), cosine = O::LoadD(r.cosine);
    // ReadSample's index: 0 below the start, the last sample from the count on.
    const auto index = [&](D p, std::int32_t* out) noexcept {
        D q = O::SelectD(O::Lt(p, zero), zero, p);
        q = O::SelectD(O::Ge(q, count), lastIndex, q);
        O::Truncate(q, out);
    };
    int i = begin;
    for (; i < n; ++i) {
        std::int32_t at[kLanes];
        index(position, at);
        alignas(16) float read[kLanes];
        for (int l = 0; l < kLanes; ++l) read[l] = r.samples[l][at[l]];
        F s = O::LoadF(read);
        if constexpr (kCrossfade) {
            const D d = O::SelectD(forward, loopEnd - position, position - loopStart);
            const DM window = O::And(crossfades, O::Lt(d, crossfade));
            if (O::Any(window)) {
                const D g1 = d / crossfade;
                index(O::SelectD(forward, position - loopLength, position + loopLength), at);
                alignas(16) float second[kLanes];
                for (int l = 0; l < kLanes; ++l) second[l] = r.samples[l][at[l]];
                const F faded = O::Narrow(g1) * s + O::Narrow(one - g1) * O::LoadF(second);
                s = O::Select(O::NarrowMask(window), faded, s);
            }
        }

        D nextPhase = phase, nextCounter = counter, nextSine = sine, nextCosine = cosine, ownOffset = zero;
        if constexpr (kOwnLfo) {
            nextPhase = phase + increment;
            nextPhase = O::SelectD(O::Ge(nextPhase, one), nextPhase - O::Floor(nextPhase), nextPhase);
            nextCounter = counter + one;
            nextSine = sine * stepCosine + cosine * stepSine;
            nextCosine = cosine * stepCosine - sine * stepSine;
            // Past the delay the fade is 1, and a product by 1 changes nothing.
            D w = sine * depth;
            if constexpr (kFade)
                w = w * O::SelectD(O::And(delayed, O::Lt(counter, delay)), counter * inverseDelay, one);
            ownOffset = O::SelectD(toLowPass, w, zero);
        }
        const D pitch = O::SelectD(own, one, O::LoadD(r.slotPitch[i]));
        D offset = O::SelectD(own, ownOffset, O::LoadD(r.slotOffset[i])) * hundred;
        offset =
            O::SelectD(O::Lt(offset, minusHundred), minusHundred, O::SelectD(O::Lt(hundred, offset), hundred, offset));
        O::StoreF(r.x[i], s * sampleGain);
        O::StoreF(r.envelope[i], O::Narrow(level));
        O::StoreD(r.lfoOffset[i], offset);

        const D nextPosition = position + pitch * glide * step;
        DM event = O::Or(O::LoadDM(r.stopping), O::Or(O::Ge(nextPosition, upper), O::Le(nextPosition, lower)));
        D nextLevel = level;
        if constexpr (kEnvelope) {
            const D attacked = level + attack, released = level - release;
            nextLevel = O::SelectD(attacking, attacked, O::SelectD(releasing, released, level));
            event =
                O::Or(event, O::Or(O::And(attacking, O::Ge(attacked, one)), O::And(releasing, O::Le(released, zero))));
        }
        event = O::And(alive, event);
        position = O::SelectD(event, position, nextPosition);
        if constexpr (kEnvelope) level = O::SelectD(event, level, nextLevel);
        if constexpr (kOwnLfo) {
            const DM moves = O::AndNot(event, own);
            phase = O::SelectD(moves, nextPhase, phase);
            counter = O::SelectD(moves, nextCounter, counter);
            sine = O::SelectD(moves, nextSine, sine);
            cosine = O::SelectD(moves, nextCosine, cosine);
        }
        if (O::Any(event)) {
            events = O::Bits(event);
            break;
        }
    }
    O::StoreD(r.position, position);
    O::StoreD(r.level, level);
    O::StoreD(r.phase, phase);
    O::StoreD(r.counter, counter);
    O::StoreD(r.sine, sine);
    O::StoreD(r.cosine, cosine);
    return i;
}

using ReadFunction = int (*)(ReadLanes&, int, int, std::uint32_t&) noexcept;

template <class O, bool... kSet>
ReadFunction PickRead(const bool* flags) noexcept {
    if constexpr (sizeof...(kSet) == 4) {
        return &ReadRun<O, kSet...>;
    } else {
        return flags[0] ? PickRead<O, kSet..., true>(flags + 1) : PickRead<O, kSet..., false>(flags + 1);
    }
}

template <class O>
int ReadUntilEvent(ReadLanes& r, int begin, int n, std::uint32_t& events) noexcept {
    bool flags[4] = {false, false, false, false};
    for (int l = 0; l < kLanes; ++l) {
        if (r.alive[l] == 0) continue;
        const bool own = r.ownLfo[l] != 0;
        flags[0] = flags[0] || own;
        flags[1] = flags[1] || (own && r.delayed[l] != 0 && r.counter[l] < r.delay[l]);
        flags[2] = flags[2] || r.crossfades[l] != 0;
        flags[3] = flags[3] || r.attacking[l] != 0 || r.releasing[l] != 0;
    }
    return PickRead<O>(flags)(r, begin, n, events);
}

}  // namespace zelk::stages
