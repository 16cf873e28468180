// The value lists the menus offer, in row order, with their row labels.
#pragma once

#include <array>
#include <cstdint>

#include "document/sequencer_document.h"

namespace zelk::vst3 {

// One menu row. The menus show a table's labels in order and get a row index back, which they look
// up in the same table, so the value and not the position is what ends up in the document.
struct MenuChoice {
    std::int32_t value;
    const char* label;
};

// Percent.
inline constexpr std::array<MenuChoice, 5> kZoomChoices{
    {{100, "100%"}, {125, "125%"}, {150, "150%"}, {175, "175%"}, {200, "200%"}}};

// SceneLaunchResolution in menu_commands.cpp accepts these same four values and reads others as
// 16, so a new row has to be added there too.
inline constexpr std::array<MenuChoice, 4> kLaunchResolutionChoices{
    {{16, "1/16"}, {8, "1/8"}, {4, "1/4"}, {1, "1 bar"}}};

// Step-length codes: 100 x kind + n, kind 0 straight, 1 dotted, 2 triplet;
// six to a row of the grid.
inline constexpr std::array<MenuChoice, 18> kStepLengthChoices{{
    {32, "1/32"},
    {16, "1/16"},
    {8, "1/8"},
    {4, "1/4"},
    {2, "1/2"},
    {1, "1/1"},
    {132, "1/32D"},
    {116, "1/16D"},
    {108, "1/8D"},
    {104, "1/4D"},
    {102, "1/2D"},
    {101, "1/1D"},
    {232, "1/32T"},
    {216, "1/16T"},
    {208, "1/8T"},
    {204, "1/4T"},
    {202, "1/2T"},
    {201, "1/1T"},
}};
// The 18 entries fill three grid rows, with equal lengths in one column: 1/16, 1/16D and 1/16T sit
// at indexes 1, 7 and 13.
inline constexpr int kStepLengthColumns = 6;

// Values come from the enum, so the rows can be reordered without changing what a choice stores.
inline constexpr std::array<MenuChoice, 6> kDirectionChoices{{
    {static_cast<std::int32_t>(LaneDirection::kForward), "\u21FE   Forward"},
    {static_cast<std::int32_t>(LaneDirection::kBackward), "\u21FD   Backward"},
    {static_cast<std::int32_t>(LaneDirection::kPingPong), "\u27F7   Ping-pong"},
    {static_cast<std::int32_t>(LaneDirection::kPingPong2), "\u21C4   Ping-pong 2"},
    {static_cast<std::int32_t>(LaneDirection::kRandom), "\u2681   Random"},
    {static_cast<std::int32_t>(LaneDirection::kSmartRandom), "\u2682   Smart random"},
}};

// The array size is written out by hand. With fewer rows than 12 the rest would be zero-filled and
// carry a null label, from which no std::string may be built.
inline constexpr std::array<MenuChoice, 12> kControlTargetChoices{{
    {static_cast<std::int32_t>(ControlTarget::kOff), "OFF"},
    {static_cast<std::int32_t>(ControlTarget::kStart), "START"},
    {static_cast<std::int32_t>(ControlTarget::kEnd), "END"},
    {static_cast<std::int32_t>(ControlTarget::kLoop), "LOOP"},
    {static_cast<std::int32_t>(ControlTarget::kLoopMode), "LOOP MODE"},
    {static_cast<std::int32_t>(ControlTarget::kHpf), "HPF"},
    {static_cast<std::int32_t>(ControlTarget::kLpf), "LPF"},
    {static_cast<std::int32_t>(ControlTarget::kAttack), "ATTACK"},
    {static_cast<std::int32_t>(ControlTarget::kRelease), "RELEASE"},
    {static_cast<std::int32_t>(ControlTarget::kPan), "PAN"},
    {static_cast<std::int32_t>(ControlTarget::kLevel), "LEVEL"},
    {static_cast<std::int32_t>(ControlTarget::kFine), "FINE"},
}};

// 0xRRGGBB; labelled by their hexadecimal text.
inline constexpr std::array<std::int32_t, 6> kSequencerColorChoices{0x5394A7, 0xA45B5E, 0x6EA49B,
                                                                    0xAEA892, 0x887A96, 0xCBCACB};

}  // namespace zelk::vst3
