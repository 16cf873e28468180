// The 27 per-slot parameters by index: the order every table of them keeps.
#pragma once

namespace zelk {

// Gives each per-slot parameter a fixed index, 0 to 26, which slot_params.h uses both to subscript
// its tables and as the offset within a slot's identifiers, so reordering entries changes both.
enum class SlotParam : int {
    kCoarse = 0,
    kAttack,
    kRelease,
    kGain,
    kHpf,
    kLpf,
    kFine,
    kDelay,
    kDepth,
    kSpeed,
    kMute,
    kOctave,
    kLevel,
    kPan,
    kSpread,
    kEnd,
    kLoop,
    kStart,
    kScene1,
    kScene2,
    kScene3,
    kScene4,
    kScene5,
    kScene6,
    kScene7,
    kScene8,
    kSolo,
};

inline constexpr int kSlotParamCount = 27;
// Indices 18 to 25 are kScene1 to kScene8, written as plain numbers that must follow the enum.
inline constexpr int kFirstSceneSlotParam = 18;
inline constexpr int kLastSceneSlotParam = 25;

constexpr bool IsValidSlotParam(int p) { return p >= 0 && p < kSlotParamCount; }
constexpr bool IsSceneSlotParam(int p) { return p >= kFirstSceneSlotParam && p <= kLastSceneSlotParam; }
constexpr bool IsPublishedSlotParam(int p) { return IsValidSlotParam(p) && !IsSceneSlotParam(p); }

}  // namespace zelk
