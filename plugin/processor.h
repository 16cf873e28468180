// zelk::ZelkSampleProcessor: the audio component. A thin adapter that
// declares the busses, owns the Engine and forwards every call to it.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "plugin/process_block_adapter.h"
#include "sdk/vst/audioeffect.h"

namespace zelk {

// One instance holds one Engine, made in the constructor and never swapped, so the address sent by
// connect stays good until the destructor runs.
class ZelkSampleProcessor : public Steinberg::Vst::AudioEffect {
public:
    ZelkSampleProcessor();
    ~ZelkSampleProcessor() override;

    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API terminate() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API getLatencySamples() SMTG_OVERRIDE { return 0; }
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) SMTG_OVERRIDE;
    // Zero means no tail in VST 3, the same answer as the base's kNoTail.
    Steinberg::uint32 PLUGIN_API getTailSamples() SMTG_OVERRIDE { return 0; }
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() SMTG_OVERRIDE;

private:
    // Set from construction to destruction, which is why the methods use it without a null check.
    std::unique_ptr<Engine> engine_;
    // Storage reused by each process call, so one instance can handle only one block at a time.
    ProcessBlockAdapter blockAdapter_;
};

// The context argument is ignored. Returns null when the object cannot be allocated.
Steinberg::FUnknown* CreateProcessorInstance(void* context);

}  // namespace zelk
