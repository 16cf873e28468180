/*
 * Turns the short notation of the presets into document records. FillSlots looks up sounds by name
 * and has SlotFor convert each into a slot; MakePattern turns step letters and notes into lanes,
 * MakeTrack wraps patterns, and MakeSequence joins the tracks under two scenes. Slots and tracks
 * meet by index alone: both take DefaultSlotChannel of their index. Ids are derived from text, so
 * repeated runs give the same ones.
 */
#include "tools/factory_content/preset_building.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "document/wav16.h"
#include "library/sample_decoding.h"

namespace zelk::factory {
namespace {

constexpr int kSlotSeconds = 30;
// Six full-scale samples at once need room below 0 dBFS.
constexpr int kFactoryMasterDb = -8;
constexpr int kAccentVelocity = 120, kHitVelocity = 96, kSoftVelocity = 64;

// A per-mille point and the frames that make it exact.
void SetPoint(int frame, int length, std::int32_t& pm, std::int32_t& offset) {
    // Rounding down loses up to a per-mille of the length, and the offset carries the loss: frame
    // 12345 of 50000 gives 246, which is frame 12300, and offset 45. The product is 64-bit because
    // frame * 1000 overflows 32 bits from frame 2147484 on. The length must not be zero.
    pm = static_cast<std::int32_t>(static_cast<std::int64_t>(frame) * 1000 / length);
    offset = frame - static_cast<std::int32_t>(std::llround(pm * 0.001 * length));
}

int VelocityOf(char c) {
    switch (c) {
        case 'X':
            return kAccentVelocity;
        case 'x':
            return kHitVelocity;
        case 'o':
            return kSoftVelocity;
        default:
            return 0;
    }
}

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    // Taken as unsigned char, so bytes above 127 hash the same whether or not the platform's char
    // is signed.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

// The id is two 64-bit hashes, of the text and of the text plus '#', written as 32 hex digits. In
// the v4 form digit 12 becomes '4' and digit 16 one of 8, 9, A or B from the low two bits of b: a
// b ending in 6 gives 'A'.
std::string StableId(std::string_view text, bool uuidV4) {
    const std::uint64_t a = Fnv1a(text), b = Fnv1a(std::string(text) + "#");
    char hex[33];
    std::snprintf(hex, sizeof hex, "%016llX%016llX", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    std::string digits(hex, 32);
    if (uuidV4) {
        digits[12] = '4';
        digits[16] = "89AB"[b & 3];
    }
    return digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" + digits.substr(16, 4) +
           "-" + digits.substr(20, 12);
}

SlotRecord SlotFor(const FactorySound& sound, std::string_view presetName, int slotIndex) {
    SlotRecord slot;
    slot.channel = DefaultSlotChannel(slotIndex);
    slot.key = DefaultSlotKey(slotIndex);
    const std::vector<std::uint8_t> file = EncodeWav16Mono(sound.pcm, kFactoryRate);
    const std::optional<ConvertedSample> converted =
        LoadAndConvertSample(file.data(), file.size(), kFirstChannel, kSlotSeconds, kFactoryRate);
    // A failed conversion leaves a slot with only its channel and key set.
    if (!converted) return slot;
    slot.sample_data = converted->wavBytes;
    slot.sample_id = StableId(std::string(presetName) + "/" + std::to_string(slotIndex), false);
    slot.sample_length_smpl = static_cast<std::int32_t>(converted->sampleCount);
    slot.sample_end_smpl = slot.sample_length_smpl;
    slot.sample_path = sound.folder + "/" + sound.FileName();
    slot.source_file_name = sound.FileName();
    slot.display_file_name = sound.name;
    slot.root_key = sound.rootKey;
    if (sound.Loops()) {
        slot.loop_mode = 1;
        SetPoint(sound.loopStart, slot.sample_length_smpl, slot.sample_loop_pm, slot.sample_loop_offset_smpl);
        // The end point is the loop's end, not the last frame, so the fading tail stays out of the
        // loop.
        SetPoint(sound.loopEnd, slot.sample_length_smpl, slot.sample_end_pm, slot.sample_end_offset_smpl);
    }
    return slot;
}

PresetRecord FillSlots(const std::vector<FactorySound>& sounds, const std::string& name,
                       const std::vector<std::string_view>& slotSounds) {
    PresetRecord preset;
    preset.preset_name = name;
    preset.master_output_db = kFactoryMasterDb;
    for (int i = 0; i < kSlotCount; ++i) {
        preset.slots[static_cast<std::size_t>(i)] =
            SlotFor(FindSound(sounds, slotSounds[static_cast<std::size_t>(i)]), name, i);
    }
    return preset;
}

SequencerPattern MakePattern(std::string_view gates, const std::vector<std::vector<int>>& notes, int octave,
                             std::string_view ties, LaneDirection direction) {
    SequencerPattern pattern;
    for (int type = 0; type < kLaneCount; ++type) pattern.lanes[static_cast<std::size_t>(type)] = MakeDefaultLane(type);
    pattern.direction = direction;
    const int length = std::clamp(static_cast<int>(gates.size()), 1, kLaneStepCount);
    SequencerLane& gate = pattern.lanes[kLaneGate];
    SequencerLane& velocity = pattern.lanes[kLaneVelocity];
    SequencerLane& tie = pattern.lanes[kLaneTie];
    gate.lastStep = velocity.lastStep = tie.lastStep = length;
    for (int i = 0; i < length; ++i) {
        const int v = VelocityOf(gates[static_cast<std::size_t>(i)]);
        gate.steps[static_cast<std::size_t>(i)] = v > 0 ? 1 : 0;
        // A rest keeps velocity 100, not 0; its gate of 0 is what marks it as a rest.
        velocity.steps[static_cast<std::size_t>(i)] = v > 0 ? v : 100;
        const char t = i < static_cast<int>(ties.size()) ? ties[static_cast<std::size_t>(i)] : '.';
        tie.steps[static_cast<std::size_t>(i)] = t == '-' ? 1 : (t == '~' ? 2 : 0);
    }
    if (!notes.empty()) {
        SequencerLane& lane = pattern.lanes[kLaneNotes];
        lane.lastStep = std::min(static_cast<int>(notes.size()), kLaneStepCount);
        for (int i = 0; i < lane.lastStep; ++i) {
            std::vector<std::int32_t> chord;
            for (int note : notes[static_cast<std::size_t>(i)]) {
                const int value = note - 60 - 12 * octave;
                if (value < -12 || value > 12)
                    throw std::out_of_range("note " + std::to_string(note) + " lies outside the track's octave");
                chord.push_back(value);
            }
            if (chord.empty()) throw std::invalid_argument("a step without notes");
            // steps holds the chord's first note and stepNotes all of them: {57, 60, 64} at octave
            // 0 gives -3 and {-3, 0, 4}. front() has to be read before the move empties the chord,
            // and it relies on the check above.
            lane.steps[static_cast<std::size_t>(i)] = chord.front();
            lane.stepNotes[static_cast<std::size_t>(i)] = std::move(chord);
        }
    }
    return pattern;
}

SequencerTrack MakeTrack(int index, std::string_view name, std::vector<SequencerPattern> patterns, int octave) {
    SequencerTrack track;
    // The id depends on name and index but not on the preset, so the Tom track at index 4 has the
    // same id in Bell Melody and Broken Beat.
    track.id = StableId("track/" + std::string(name) + "/" + std::to_string(index), true);
    track.name = std::string(name);
    track.accent_color = DefaultTrackColor(index);
    track.midiOutputChannel = DefaultSlotChannel(index);
    track.octave = octave;
    track.patterns = std::move(patterns);
    return track;
}

SequencerDocument MakeSequence(std::vector<SequencerTrack> tracks, int swing) {
    SequencerDocument document;
    document.swing_percent = swing;
    SequencerScene a, b;
    a.name = "A";
    b.name = "B";
    for (std::size_t t = 0; t < tracks.size() && t < static_cast<std::size_t>(kTrackCount); ++t) {
        // Scenes count patterns from 1, while current_track_pattern_indices below counts from 0;
        // both start on the first pattern.
        a.patterns[t] = 1;
        b.patterns[t] = tracks[t].patterns.size() > 1 ? 2 : 1;
    }
    document.chordPresets = {a, b};
    document.current_scene_index = 0;
    document.current_track_pattern_indices = std::vector<std::int32_t>(tracks.size(), 0);
    // Moved last, as the loop and the size above still need the tracks.
    document.tracks = std::move(tracks);
    return document;
}

}  // namespace zelk::factory
