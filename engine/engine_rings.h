// The rings between the editor and the audio thread that the Sampler owns,
// with their entries, sizes and the push and pop rules their users share.
#pragma once

#include <cstdint>

#include "document/records/limits.h"
#include "engine/parameter_change.h"
#include "engine/spsc_ring.h"

namespace zelk {

inline constexpr std::uint32_t kPadNoteRingEntries = 128;
inline constexpr std::uint32_t kRecordCommandRingEntries = 128;
inline constexpr std::uint32_t kParameterChangeRingEntries = 1024;
inline constexpr std::uint32_t kSceneCommandRingEntries = 8;

struct PadNote {
    std::int32_t slot = 0;
    std::int32_t note = 0;
    std::uint8_t on = 0;
};

struct RecordCommand {
    std::int32_t slot = 0;
    std::uint8_t start = 0;
};

using PadNoteRing = SpscRing<PadNote, kPadNoteRingEntries>;
using RecordCommandRing = SpscRing<RecordCommand, kRecordCommandRingEntries>;
using ParameterChangeRing = SpscRing<std::uint32_t, kParameterChangeRingEntries>;
using SceneCommandRing = SpscRing<std::int32_t, kSceneCommandRingEntries>;

// Editor side: false for a slot outside 0..5 or a full ring.
inline bool PushPadNote(PadNoteRing& ring, int slot, int note, bool on) noexcept {
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(kSlotCount)) return false;
    const int n = note < 0 ? 0 : (note > 127 ? 127 : note);
    return ring.Push(PadNote{slot, n, static_cast<std::uint8_t>(on ? 1 : 0)});
}

inline bool PushRecordCommand(RecordCommandRing& ring, int slot, bool start) noexcept {
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(kSlotCount)) return false;
    return ring.Push(RecordCommand{slot, static_cast<std::uint8_t>(start ? 1 : 0)});
}

// The oldest word, or kNoParameterChange.
inline std::uint32_t PopParameterChange(ParameterChangeRing& ring) noexcept {
    std::uint32_t word = kNoParameterChange;
    return ring.Pop(word) ? word : kNoParameterChange;
}

// The oldest requested scene, or -1.
inline std::int32_t PopSceneCommand(SceneCommandRing& ring) noexcept {
    std::int32_t scene = -1;
    return ring.Pop(scene) ? scene : -1;
}

}  // namespace zelk
