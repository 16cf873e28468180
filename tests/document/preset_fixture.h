// A preset whose every field differs from its default, for round trips.
#pragma once

#include <cstdint>
#include <vector>

#include "document/preset_record.h"
#include "document/wav16.h"

namespace zelk::test {

// Sample i is (i * 977 + seed * 131) % 60000 - 30000, so with small non-negative arguments it
// stays within -30000 to 29999 and the cast to 16 bits loses nothing. Seed 3 starts at 393 - 30000
// = -29607.
inline std::vector<std::uint8_t> SmallWav(int seed, int count = 64, std::int32_t rate = 32000) {
    std::vector<std::int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] = static_cast<std::int16_t>((i * 977 + seed * 131) % 60000 - 30000);
    return EncodeWav16Mono(samples, rate);
}

// k runs from 1 to 6 and goes into most slot values, so data that lands in the wrong slot shows
// up. The numbers must stay inside the reader's clamps, or they would not come back as written.
// mode, version and saved_by are left alone; a test that needs them changed sets them itself.
inline PresetRecord FullPreset() {
    PresetRecord r;
    r.master_output_db = -7;
    r.preset_name = "Pr\xC3\xA9set \xE2\x99\xAA";
    r.rec_input_mode = 2;
    r.rec_input_level = 73;
    r.rec_monitor_level = 41;
    for (int i = 0; i < kSlotCount; ++i) {
        SlotRecord& s = r.slots[static_cast<size_t>(i)];
        const int k = i + 1;
        s.sample_id = "id-" + std::to_string(k);
        s.sample_path = "/x/\xC3\xBC/" + std::to_string(k) + ".wav";
        s.source_folder_id = "folder" + std::to_string(k);
        s.source_file_name = "src" + std::to_string(k) + ".wav";
        s.display_file_name = "Disp \"" + std::to_string(k) + "\"";
        s.sample_data = SmallWav(k, 10 + k);
        s.sample_length_smpl = 100 + k;
        s.sample_start_smpl = 2 + k;
        s.sample_end_smpl = 90 + k;
        s.sample_start_pm = 10 + k;
        s.sample_end_pm = 900 + k;
        s.sample_loop_pm = 500 + k;
        s.sample_start_offset_smpl = -3 - k;
        s.sample_end_offset_smpl = 4 + k;
        s.sample_loop_offset_smpl = 5 + k;
        s.sample_gain_db = -k;
        // Odd k gives 2 and even k gives 1, so no slot gets 0, which is "off".
        s.loop_mode = 1 + k % 2;
        s.loop_crossfade_perc = 20 + k;
        s.random_start_perc = 30 + k;
        s.mute = true;
        s.solo = true;
        s.root_key = 40 + k;
        s.octave = k % 2 ? -1 : 2;
        s.coarse = -5 + k;
        s.fine = -40 + k;
        s.lfo_rate = 60 + k;
        s.lfo_depth = 61 + k;
        s.lfo_delay = 62 + k;
        s.lfo_target = 1 + k % 2;
        // 0 is "trig", while a default record writes "free", which is 1.
        s.lfo_phase_mode = 0;
        s.filter_hpf = 11 + k;
        s.filter_gain = 12 + k;
        s.filter_lpf = 13 + k;
        s.filter_vel_to_lpf = 14 + k;
        s.filter_hpf_reso = 15 + k;
        s.filter_lpf_reso = 16 + k;
        s.env_attack = 17 + k;
        s.env_release = 50 + k;
        s.output_spread = -20 - k;
        s.output_pan = 20 + k;
        s.output_level = 70 + k;
        s.vel_to_level = 30 + k;
        s.voice_mode = 1;
        s.portamento_time = 33 + k;
        // Gives 2, 3, 4, 5, 1, 2 for the six slots and leaves out 0, the master bus.
        s.output = k % 5 + 1;
        s.channel = 16 - k;
        s.key = 100 + k;
    }
    return r;
}

}  // namespace zelk::test
