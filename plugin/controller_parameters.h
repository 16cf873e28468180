// The controller's units and parameters, registered in their fixed order.
#pragma once

#include "public.sdk/source/vst/vsteditcontroller.h"

namespace zelk {

inline constexpr int kSceneCount = 8;
inline constexpr int kControllerSlotCount = 6;
inline constexpr int kMidiProxyChannels = 16;

// Six slot units and "Global", then the 114 slot parameters, "Scene" and
// the 2080 hidden MIDI proxies.
void RegisterUnitsAndParameters(Steinberg::Vst::EditControllerEx1& controller,
                                Steinberg::Vst::ParameterContainer& parameters);

}  // namespace zelk
