// zelk::ZelkSampleController: the edit controller. Publishes the slot, scene
// and MIDI proxy parameters, maps MIDI controllers onto the proxies, takes
// the engine link from the processor and reports engine-side edits to the host.
#pragma once

#include <cstdint>

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace zelk {

class Engine;

class ZelkSampleController : public Steinberg::Vst::EditControllerEx1, public Steinberg::Vst::IMidiMapping {
public:
    ZelkSampleController() = default;
    ~ZelkSampleController() override;

    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API terminate() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;
    // The processor's chunk: the slot parameters and "Scene" take the
    // restored values, reported to no one.
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) SMTG_OVERRIDE;

    // What the engine's callbacks run: an engine-side edit reported to the host.
    void ReportSlotParam(int slot, int param, int value);
    void ReportScene(int scene);

    // The linked engine while it lives; null before the link and after the
    // processor is gone.
    Engine* LinkedEngine() const;

    OBJ_METHODS(ZelkSampleController, EditControllerEx1)
    DEFINE_INTERFACES
    DEF_INTERFACE(IMidiMapping)
    END_DEFINE_INTERFACES(EditControllerEx1)
    REFCOUNT_METHODS(EditControllerEx1)

private:
    void ReportNormalized(Steinberg::Vst::ParamID id, double normalized);
    void UnlinkEngine();

    Engine* engine_ = nullptr;  // not owned: the processor owns it
    std::uint64_t engineSerial_ = 0;
};

Steinberg::FUnknown* CreateControllerInstance(void* context);

}  // namespace zelk
