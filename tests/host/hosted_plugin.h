// One plug-in instance driven as a host drives it: processor and controller
// from the factory with a host context, connected, set up, activated,
// processing blocks, saving and restoring state, torn down.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "tests/host/host_events.h"

namespace zelk::test {

// Records every edit the controller reports.
class ComponentHandler : public HostObject<Steinberg::Vst::IComponentHandler> {
public:
    struct Edit {
        char kind;  // 'b' begin, 'p' perform, 'e' end
        Steinberg::Vst::ParamID id;
        double value;
    };
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue v) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;
    std::vector<Edit> edits;
    std::vector<Steinberg::int32> restarts;
};

// Audio buffers for every bus of the processor.
struct BlockBuffers {
    std::vector<std::vector<std::vector<float>>> outputs;  // bus, channel, frame
    std::vector<std::vector<std::vector<float>>> inputs;
    std::vector<std::vector<float*>> outputPointers, inputPointers;
    std::vector<Steinberg::Vst::AudioBusBuffers> outputBusses, inputBusses;
    void Allocate(Steinberg::Vst::IComponent& component, int maxFrames);
};

class HostedPlugin {
public:
    struct Options {
        double sampleRate = 48000.0;
        int maxBlock = 4096;
        // Room in the buffers, for blocks longer than the announced maximum.
        int bufferFrames = 0;
        bool connect = true;
        bool activate = true;
        // Without a host context the plug-in can allocate no messages.
        bool hostContext = true;
    };

    HostedPlugin(Steinberg::IPluginFactory* factory, const Options& options);
    explicit HostedPlugin(Steinberg::IPluginFactory* factory) : HostedPlugin(factory, Options{}) {}
    ~HostedPlugin();

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }

    Steinberg::Vst::IComponent* Component() { return component_; }
    Steinberg::Vst::IAudioProcessor* Processor() { return processor_; }
    Steinberg::Vst::IEditController* Controller() { return controller_; }
    ComponentHandler& Handler() { return handler_; }

    bool SetActive(bool active);
    // Runs one block; events and changes are cleared afterwards.
    Steinberg::tresult Process(int frames, bool withOutputs = true);
    float Out(int bus, int channel, int frame) const { return buffers_.outputs[bus][channel][frame]; }
    std::vector<float>& InChannel(int bus, int channel) { return buffers_.inputs[bus][channel]; }

    EventList& Events() { return events_; }
    ParameterChanges& Changes() { return changes_; }
    Steinberg::Vst::ProcessContext& Context() { return context_; }
    bool sendContext = true;

    std::vector<std::uint8_t> GetState();
    Steinberg::tresult SetState(const std::vector<std::uint8_t>& bytes);
    Steinberg::tresult ConnectResult() const { return connectResult_; }

    void Terminate();

private:
    bool ok_ = false;
    std::string error_;
    Options options_;
    // The SDK's host application is not reference counted: owned here.
    std::unique_ptr<Steinberg::Vst::HostApplication> hostContext_;
    Steinberg::Vst::IComponent* component_ = nullptr;
    Steinberg::Vst::IAudioProcessor* processor_ = nullptr;
    Steinberg::Vst::IEditController* controller_ = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection_ = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection_ = nullptr;
    ComponentHandler handler_;
    EventList events_;
    ParameterChanges changes_;
    Steinberg::Vst::ProcessContext context_{};
    BlockBuffers buffers_;
    bool active_ = false;
    bool terminated_ = false;
    Steinberg::tresult connectResult_ = Steinberg::kNotInitialized;
};

}  // namespace zelk::test
