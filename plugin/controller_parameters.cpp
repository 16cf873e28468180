/*
 * Fills the controller with its units, then with the parameters that refer to them by unit id.
 * Parameter ids come from the same id functions the controller uses for restoring, reporting and
 * MIDI mapping, so a lookup finds what was registered here. The containers take ownership of the
 * objects created with new.
 */
#include "plugin/controller_parameters.h"

#include <cstdio>
#include <string>

#include "document/records/slot_params.h"
#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/vst/vstparameters.h"

namespace zelk {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

UString128 Text(const char* ascii) { return UString128(ascii); }

void RegisterUnits(EditControllerEx1& controller) {
    char name[32];
    for (int s = 0; s < kSlotCount; ++s) {
        // Slots count from 0 in code and from 1 in names: slot 0 shows as "Slot 1".
        std::snprintf(name, sizeof name, "Slot %d", s + 1);
        // The unit id must match the one RegisterSlotParameter computes, or the parameters would
        // belong to no unit.
        controller.addUnit(new Unit(Text(name), kSlotUnitIdBase + s, kRootUnitId, kNoProgramListId));
    }
    controller.addUnit(new Unit(Text("Global"), kGlobalUnitId, kRootUnitId, kNoProgramListId));
}

void RegisterSlotParameter(ParameterContainer& parameters, int slot, int p) {
    char title[64];
    const std::string name(SlotParamName(p));
    // snprintf cuts a title that does not fit, at 63 characters.
    std::snprintf(title, sizeof title, "Slot %d %s", slot + 1, name.c_str());
    const ParamID id = static_cast<ParamID>(SlotParamId(slot, p));
    const UnitID unit = kSlotUnitIdBase + slot;
    if (IsListSlotParam(p)) {
        auto* list = new StringListParameter(Text(title), id, nullptr, ParameterInfo::kCanAutomate, unit, nullptr);
        // The order gives the values: OFF is 0 and normalises to 0.0, ON is 1 and normalises to
        // 1.0.
        list->appendString(Text("OFF"));
        list->appendString(Text("ON"));
        // The container holds the parameter from here on, so the pointer stays usable below.
        parameters.addParameter(list);
        list->setNormalized(0.0);
        return;
    }
    const SlotParamRangePair r = SlotParamRange(p);
    // The step count is the span, which makes one step per whole number: a range of -12 to 12
    // would give 24 steps and 25 values.
    parameters.addParameter(new RangeParameter(Text(title), id, nullptr, r.minimum, r.maximum, SlotParamDefault(p),
                                               r.maximum - r.minimum, ParameterInfo::kCanAutomate, unit, nullptr));
}

void RegisterScene(ParameterContainer& parameters) {
    auto* scene = new StringListParameter(Text("Scene"), static_cast<ParamID>(kSceneParamId), nullptr,
                                          ParameterInfo::kCanAutomate, kGlobalUnitId, nullptr);
    char entry[32];
    // Entry n stands for scene index n - 1, so "Scene 1" is normalised 0.0, matching how the
    // controller reports scenes.
    for (int n = 1; n <= kSceneSlotCount; ++n) {
        std::snprintf(entry, sizeof entry, "Scene %d", n);
        scene->appendString(Text(entry));
    }
    parameters.addParameter(scene);
}

void RegisterMidiProxies(ParameterContainer& parameters) {
    char title[32];
    for (int c = 0; c < kMidiChannelCount; ++c) {
        for (int k = 0; k < kMidiProxyPerChannel; ++k) {
            std::snprintf(title, sizeof title, "MIDI ch%d #%d", c + 1, k);
            // Pitch bend rests in the middle of its range; the other proxies rest at zero.
            const double centre = k == kMidiProxyPitchBend ? 0.5 : 0.0;
            // The step count of 0 makes a proxy continuous. Being hidden, it serves only as a
            // target for the controller's MIDI mapping.
            parameters.addParameter(Text(title), Text(""), 0, centre, ParameterInfo::kIsHidden, MidiProxyParamId(c, k),
                                    kRootUnitId, Text(""));
        }
    }
}

}  // namespace

// Hosts list parameters by index in the order they were added, so changing this order moves those
// indexes.
void RegisterUnitsAndParameters(EditControllerEx1& controller, ParameterContainer& parameters) {
    RegisterUnits(controller);
    for (int s = 0; s < kSlotCount; ++s)
        for (int p = 0; p < kSlotParamCount; ++p)
            if (IsPublishedSlotParam(p)) RegisterSlotParameter(parameters, s, p);
    RegisterScene(parameters);
    RegisterMidiProxies(parameters);
}

}  // namespace zelk
