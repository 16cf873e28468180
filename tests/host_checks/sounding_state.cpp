// Writes a processor state whose six slots each hold a short tone, slot i
// answering MIDI channel i + 1 at key 60 + i, for the real-host checks to
// restore and play: usage: zelk_sounding_state OUT.bin
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "document/preset_json.h"
#include "document/preset_record.h"
#include "document/state_document.h"
#include "document/wav16.h"
#include "engine/engine.h"
#include "plugin/state_chunk.h"

namespace {

constexpr std::int32_t kRate = 32000;
constexpr int kToneSamples = kRate / 2;
constexpr double kToneHz = 220.0;
constexpr double kToneLevel = 0.5;
constexpr int kTwelveBitStep = 16;

// Each slot gets its own pitch, a quarter of kToneHz above the last: slot 0 is 220 Hz, slot 1 is
// 275 Hz and slot 5 is 495 Hz.
std::vector<std::uint8_t> Tone(int slot) {
    std::vector<std::int16_t> words(kToneSamples);
    const double hz = kToneHz * (1.0 + 0.25 * slot);
    for (int i = 0; i < kToneSamples; ++i) {
        const double x = kToneLevel * std::sin(2.0 * std::numbers::pi * hz * i / kRate);
        // Rounding happens before the multiplication, so each word is a multiple of 16 with its
        // low four bits clear. The largest possible word at this level is 1024 * 16 = 16384, well
        // inside 16 bits.
        words[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(x * 2047.0) * kTwelveBitStep);
    }
    return zelk::EncodeWav16Mono(words, kRate);
}

zelk::PresetRecord SoundingPreset() {
    zelk::PresetRecord preset;
    preset.preset_name = "Host check";
    for (int i = 0; i < zelk::kSlotCount; ++i) {
        zelk::SlotRecord& slot = preset.slots[static_cast<std::size_t>(i)];
        slot.sample_data = Tone(i);
        // Length and end are counted in samples and must match what Tone produces: 32000 / 2 =
        // 16000.
        slot.sample_length_smpl = kToneSamples;
        slot.sample_end_smpl = kToneSamples;
        slot.channel = zelk::DefaultSlotChannel(i);
        slot.key = zelk::DefaultSlotKey(i);
        // With the root key equal to the slot's key, the key that triggers the slot is also the
        // tone's reference key.
        slot.root_key = slot.key;
        slot.source_file_name = "tone" + std::to_string(i + 1) + ".wav";
        slot.display_file_name = "tone" + std::to_string(i + 1);
    }
    return preset;
}

}  // namespace

// The preset becomes JSON, is wrapped in a state document, stored in an engine and read back out
// as a chunk, so the file comes from the plug-in's own state writer. Exit codes are 2 for wrong
// usage, 1 for a failed write and 0 for success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.bin\n", argv[0]);
        return 2;
    }
    const std::string document =
        zelk::StateDocumentToJsonText(zelk::PresetToJsonText(SoundingPreset()), std::nullopt, false);
    auto engine = std::make_unique<zelk::Engine>();
    engine->Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(document.data()),
                                      static_cast<std::int64_t>(document.size()));
    std::vector<std::uint8_t> chunk;
    zelk::WriteStateChunk(*engine, chunk);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    // Closing flushes the buffer, so the one check below covers a failed open, write or flush.
    out.close();
    if (!out) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
