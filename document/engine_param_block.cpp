#include "document/engine_param_block.h"

#include <algorithm>

#include "document/preset_record.h"

namespace zelk {

namespace {

void BuildSlotValues(const SlotRecord& r, std::int32_t* v) {
    v[kPbSampleLength] = r.sample_length_smpl;
    v[kPbSampleStart] = r.sample_start_smpl;
    v[kPbSampleEnd] = r.sample_end_smpl;
    v[kPbStartPm] = r.sample_start_pm;
    v[kPbEndPm] = r.sample_end_pm;
    v[kPbLoopPm] = r.sample_loop_pm;
    v[kPbStartOffset] = r.sample_start_offset_smpl;
    v[kPbEndOffset] = r.sample_end_offset_smpl;
    v[kPbLoopOffset] = r.sample_loop_offset_smpl;
    v[kPbSampleGainDb] = r.sample_gain_db;
    v[kPbLoopMode] = r.loop_mode;
    v[kPbLoopCrossfade] = r.loop_crossfade_perc;
    v[kPbRandomStart] = r.random_start_perc;
    v[kPbMute] = r.mute ? 1 : 0;
    v[kPbSolo] = r.solo ? 1 : 0;
    v[kPbRootKey] = r.root_key;
    v[kPbOctave] = r.octave;
    v[kPbCoarse] = r.coarse;
    v[kPbFine] = r.fine;
    v[kPbLfoRate] = r.lfo_rate;
    v[kPbLfoDepth] = r.lfo_depth;
    v[kPbLfoDelay] = r.lfo_delay;
    v[kPbLfoTarget] = r.lfo_target;
    v[kPbLfoPhaseMode] = r.lfo_phase_mode;
    v[kPbFilterHpf] = r.filter_hpf;
    v[kPbFilterGain] = r.filter_gain;
    v[kPbFilterLpf] = r.filter_lpf;
    v[kPbFilterVelToLpf] = r.filter_vel_to_lpf;
    v[kPbFilterHpfReso] = r.filter_hpf_reso;
    v[kPbFilterLpfReso] = r.filter_lpf_reso;
    v[kPbEnvAttack] = r.env_attack;
    v[kPbEnvRelease] = r.env_release;
    v[kPbOutputSpread] = r.output_spread;
    v[kPbOutputPan] = r.output_pan;
    v[kPbOutputLevel] = r.output_level;
    v[kPbChannel] = r.channel;
    v[kPbKey] = r.key;
    v[kPbVelToLevel] = r.vel_to_level;
    v[kPbVoiceMode] = r.voice_mode;
    v[kPbPortamentoTime] = r.portamento_time;
    v[kPbOutput] = r.output;
}

}  // namespace

void BuildEngineParamBlock(const PresetRecord& record, std::int32_t* out) {
    if (out == nullptr) return;
    std::fill(out, out + kEngineParamBlockSize, 0);
    out[kParamBlockModePosition] = record.mode;
    out[kParamBlockMasterPosition] = record.master_output_db;
    for (int s = 0; s < kPresetSlotCount; ++s) BuildSlotValues(record.slots[s], out + ParamBlockPosition(s, 0));
}

EngineParamBlock BuildEngineParamBlock(const PresetRecord& record) {
    EngineParamBlock block{};
    BuildEngineParamBlock(record, block.data());
    return block;
}

}  // namespace zelk
