// The controller's units and parameters, registered in their fixed order.
#pragma once

#include "public.sdk/source/vst/vsteditcontroller.h"

namespace zelk {

// Six slot units and "Global", then the 114 slot parameters, "Scene" and
// the 2080 hidden MIDI proxies.
void RegisterUnitsAndParameters(Steinberg::Vst::EditControllerEx1& controller,
                                Steinberg::Vst::ParameterContainer& parameters);

}  // namespace zelk
