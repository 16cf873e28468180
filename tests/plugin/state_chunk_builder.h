// Saved states made by a test: a preset whose chosen slots hold a looping
// tone, wrapped in a chunk as getState writes it.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "document/preset_json.h"
#include "document/preset_record.h"
#include "document/wav16.h"

namespace zelk::test {

inline void PutWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Code "ZKSP", version 2, the document, no sequencer blob, no window size.
inline std::vector<std::uint8_t> StateChunkOf(const std::string& document) {
    std::vector<std::uint8_t> out;
    PutWord(out, 0x5A4B5350);
    PutWord(out, 2);
    PutWord(out, static_cast<std::uint32_t>(document.size()));
    out.insert(out.end(), document.begin(), document.end());
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, 0);
    return out;
}

// Slot i answers channel i + 1 and key 60 + i with a looping 441 Hz tone.
inline PresetRecord LoopingSlotsPreset(std::initializer_list<int> slots, int frames = 3200) {
    std::vector<std::int16_t> tone(static_cast<std::size_t>(frames));
    for (int j = 0; j < frames; ++j)
        tone[static_cast<std::size_t>(j)] =
            static_cast<std::int16_t>(16000.0 * std::sin(j * 2.0 * 3.14159265358979 * 441.0 / 32000.0));
    PresetRecord preset;
    for (int i = 0; i < kSlotCount; ++i) {
        preset.slots[static_cast<std::size_t>(i)].channel = DefaultSlotChannel(i);
        preset.slots[static_cast<std::size_t>(i)].key = DefaultSlotKey(i);
    }
    for (const int i : slots) {
        SlotRecord& s = preset.slots[static_cast<std::size_t>(i)];
        s.sample_data = EncodeWav16Mono(tone, 32000);
        s.sample_length_smpl = frames;
        s.sample_end_smpl = frames;
        s.root_key = s.key;
        s.loop_mode = 1;
    }
    return preset;
}

inline std::vector<std::uint8_t> StateChunkWithLoopingSlots(std::initializer_list<int> slots) {
    return StateChunkOf(PresetToJsonText(LoopingSlotsPreset(slots)));
}

}  // namespace zelk::test
