/*
 * Turns a slot's settings and modulation offsets into the values its voices use, and keeps them
 * until an input changes. Refresh compares the inputs with its stored copies and rebuilds
 * everything together on a difference. RegionAt then serves regions for other loop points from
 * those results, so it depends on an earlier Refresh.
 */
#include "engine/sampler/slot_control.h"

#include <cstring>

namespace zelk {

namespace {

// The drive comes from the unmodulated slot; the other settings come from the effective ones.
VoiceFilterParams FilterParams(const SlotSettings& e, const SlotSettings& slot, double rate) noexcept {
    VoiceFilterParams p;
    p.highPass = e.filter_hpf;
    p.drive = slot.filter_gain;
    p.lowPass = e.filter_lpf;
    p.velocityAmount = e.filter_vel_to_lpf;
    p.lfoDepth = e.lfo_depth;
    p.lfoTarget = e.lfo_target;
    p.highPassResonance = e.filter_hpf_reso;
    p.lowPassResonance = e.filter_lpf_reso;
    p.sampleRate = rate;
    return p;
}

}  // namespace

const SlotControl& SlotControlCache::Refresh(const SlotSettings& slot, const ModulationOffsets& offsets,
                                             double rate) noexcept {
    // Equal bytes are equal settings (unequal padding only costs a refresh).
    if (valid_ && rate == rate_ && std::memcmp(&offsets, &offsets_, sizeof offsets) == 0 &&
        std::memcmp(&slot, &slot_, sizeof slot) == 0)
        return control_;
    valid_ = true;
    // Copies padding too, which plain assignment need not do, so the next memcmp can match.
    std::memcpy(&slot_, &slot, sizeof slot);
    offsets_ = offsets;
    rate_ = rate;
    // The moved region was computed from the old effective settings, so it is dropped.
    movedPm_ = -1;
    SlotControl& c = control_;
    c.effective = ModulatedSettings(slot, offsets);
    const SlotSettings& e = c.effective;
    c.filter = FilterParams(e, slot, rate);
    c.region = ComputeSampleRegion(e);
    c.releaseLength = ReleaseLength(e.env_release, rate);
    c.gainCoef = static_cast<float>(OnePoleCoefficient3ms(rate));
    const StereoGains pan = OutputPanGains(e.output_pan);
    // The level is a percentage: 80 scales both pan gains by 0.8.
    const auto level = static_cast<float>(e.output_level * 0.01);
    c.panLeft = pan.left * level;
    c.panRight = pan.right * level;
    c.lfoRateHz = LfoRateHz(e.lfo_rate);
    c.lfoIncrement = c.lfoRateHz / SafeRate(rate);
    ++c.generation;
    return c;
}

const SampleRegion& SlotControlCache::RegionAt(std::int32_t loopPm) noexcept {
    if (loopPm == control_.effective.sample_loop_pm) return control_.region;
    // Remembers one moved point; asking for another overwrites the region that earlier references
    // point to.
    if (loopPm != movedPm_) {
        movedPm_ = loopPm;
        moved_ = ComputeSampleRegion(control_.effective, loopPm);
    }
    return moved_;
}

}  // namespace zelk
