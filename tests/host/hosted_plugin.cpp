/*
 * Takes one VST 3 plug-in through its life in the order a host does. The constructor creates and
 * initializes both halves, links them, allocates buffers, sets up processing and activates; it
 * stops at the first failure it checks, leaving a message and Ok() false. For each block a test
 * fills the events and changes, calls Process and reads the output buffers. State passes through
 * memory streams to and from the component. Terminate takes everything down again, and the
 * destructor calls it too.
 */
#include "tests/host/hosted_plugin.h"

#include <algorithm>

#include "public.sdk/source/common/memorystream.h"

namespace zelk::test {

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult PLUGIN_API ComponentHandler::beginEdit(ParamID id) {
    // Begin and end carry no value, so 0.0 fills the field. All three kinds share one list, which
    // keeps their order: a finished gesture reads b, p, e.
    edits.push_back({'b', id, 0.0});
    return kResultOk;
}
tresult PLUGIN_API ComponentHandler::performEdit(ParamID id, ParamValue v) {
    edits.push_back({'p', id, v});
    return kResultOk;
}
tresult PLUGIN_API ComponentHandler::endEdit(ParamID id) {
    edits.push_back({'e', id, 0.0});
    return kResultOk;
}
tresult PLUGIN_API ComponentHandler::restartComponent(int32 flags) {
    restarts.push_back(flags);
    return kResultOk;
}

void BlockBuffers::Allocate(IComponent& component, int maxFrames) {
    // The same steps serve both directions. store owns the samples, pointers holds the channel
    // addresses, and busses is what the plug-in receives.
    auto build = [&](BusDirection dir, auto& store, auto& pointers, auto& busses) {
        const int32 count = component.getBusCount(kAudio, dir);
        store.assign(static_cast<size_t>(count), {});
        pointers.assign(static_cast<size_t>(count), {});
        busses.assign(static_cast<size_t>(count), AudioBusBuffers{});
        for (int32 b = 0; b < count; ++b) {
            BusInfo info{};
            component.getBusInfo(kAudio, dir, b, info);
            // The samples start at zero, so inputs are silent until a test writes to them.
            store[b].assign(static_cast<size_t>(info.channelCount), std::vector<float>(static_cast<size_t>(maxFrames)));
            for (auto& ch : store[b]) pointers[b].push_back(ch.data());
            busses[b].numChannels = info.channelCount;
            // The bus points into pointers[b], which points into store[b]. The outer vectors have
            // their final size before the loop and the channel pointers are complete by now;
            // resizing any of them later would leave the bus with stale addresses.
            busses[b].channelBuffers32 = pointers[b].data();
        }
    };
    build(kOutput, outputs, outputPointers, outputBusses);
    build(kInput, inputs, inputPointers, inputBusses);
}

HostedPlugin::HostedPlugin(IPluginFactory* factory, const Options& options)
    : options_(options), hostContext_(std::make_unique<HostApplication>()) {
    if (!factory) {
        error_ = "no factory";
        return;
    }
    // The first two classes are the processor and its controller.
    PClassInfo processorInfo{}, controllerInfo{};
    if (factory->getClassInfo(0, &processorInfo) != kResultOk ||
        factory->getClassInfo(1, &controllerInfo) != kResultOk) {
        error_ = "class info missing";
        return;
    }
    // The pointer is tested as well as the result, so a factory that reports success without an
    // object still counts as failed.
    if (factory->createInstance(processorInfo.cid, IComponent::iid, reinterpret_cast<void**>(&component_)) !=
            kResultOk ||
        !component_) {
        error_ = "processor not created";
        return;
    }
    if (component_->initialize(options_.hostContext ? hostContext_.get() : nullptr) != kResultOk) {
        error_ = "processor initialize failed";
        return;
    }
    // The result is not checked here; processor_ may stay null, and later uses test it first.
    component_->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor_));
    TUID controllerCid;
    if (component_->getControllerClassId(controllerCid) != kResultOk ||
        factory->createInstance(controllerCid, IEditController::iid, reinterpret_cast<void**>(&controller_)) !=
            kResultOk ||
        !controller_) {
        error_ = "controller not created";
        return;
    }
    if (controller_->initialize(options_.hostContext ? hostContext_.get() : nullptr) != kResultOk) {
        error_ = "controller initialize failed";
        return;
    }
    controller_->setComponentHandler(&handler_);
    if (options_.connect) {
        component_->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&componentConnection_));
        controller_->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&controllerConnection_));
        if (componentConnection_ && controllerConnection_) {
            // Only this direction's result is kept. connectResult_ stays kNotInitialized when
            // connecting is switched off or either side has no connection point.
            connectResult_ = componentConnection_->connect(controllerConnection_);
            controllerConnection_->connect(componentConnection_);
        }
    }
    // The buffers take the larger size while setup announces maxBlock: with 512 and bufferFrames
    // 2048, a test can send blocks of up to 2048 frames. Bus counts are read only here, so a later
    // change of busses is not followed.
    buffers_.Allocate(*component_, std::max(options_.maxBlock, options_.bufferFrames));
    if (processor_) {
        // VST 3 wants setupProcessing called while the component is inactive, so it comes before
        // SetActive.
        ProcessSetup setup{kRealtime, kSample32, options_.maxBlock, options_.sampleRate};
        processor_->setupProcessing(setup);
    }
    context_.sampleRate = options_.sampleRate;
    context_.tempo = 120.0;
    context_.timeSigNumerator = 4;
    context_.timeSigDenominator = 4;
    // kPlaying is left out, so the transport stands still until a test sets it through Context().
    context_.state = ProcessContext::kTempoValid | ProcessContext::kTimeSigValid |
                     ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid;
    if (options_.activate && !SetActive(true)) {
        error_ = "activation failed";
        return;
    }
    ok_ = true;
}

HostedPlugin::~HostedPlugin() { Terminate(); }

bool HostedPlugin::SetActive(bool active) {
    if (!component_) return false;
    // Asking for the current state succeeds without calling the plug-in.
    if (active == active_) return true;
    // Processing is switched off before deactivation and on only after a successful activation, so
    // it always lies inside the active period.
    if (!active && processor_) processor_->setProcessing(false);
    const bool ok = component_->setActive(active) == kResultOk;
    // After a failure the old state stays recorded, so the next call tries again.
    if (ok) active_ = active;
    if (active && ok && processor_) processor_->setProcessing(true);
    return ok;
}

tresult HostedPlugin::Process(int frames, bool withOutputs) {
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    // The frame count is not checked against the buffers; the caller must keep it within the size
    // allocated in the constructor.
    data.numSamples = frames;
    // Without outputs the plug-in gets zero output busses and a null pointer, while the inputs are
    // still passed.
    data.numOutputs = withOutputs ? static_cast<int32>(buffers_.outputBusses.size()) : 0;
    data.outputs = withOutputs && data.numOutputs ? buffers_.outputBusses.data() : nullptr;
    data.numInputs = static_cast<int32>(buffers_.inputBusses.size());
    data.inputs = data.numInputs ? buffers_.inputBusses.data() : nullptr;
    data.inputEvents = &events_;
    data.inputParameterChanges = &changes_;
    data.processContext = sendContext ? &context_ : nullptr;
    const tresult r = processor_ ? processor_->process(data) : kResultFalse;
    // Both lists are emptied whatever the result, so nothing is sent again with the next block.
    events_.Clear();
    changes_.Clear();
    return r;
}

std::vector<std::uint8_t> HostedPlugin::GetState() {
    MemoryStream stream;
    std::vector<std::uint8_t> bytes;
    // A failed save gives an empty vector, which looks the same as an empty state. The component
    // must exist, since there is no null check.
    if (component_->getState(&stream) != kResultOk) return bytes;
    const char* data = stream.getData();
    bytes.assign(data, data + stream.getSize());
    return bytes;
}

tresult HostedPlugin::SetState(const std::vector<std::uint8_t>& bytes) {
    // The stream reads the caller's bytes in place, and the cast is needed because its constructor
    // takes a non-const pointer.
    MemoryStream stream(const_cast<std::uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size()));
    return component_->setState(&stream);
}

void HostedPlugin::Terminate() {
    // A test may call this before the destructor does; the flag makes the second call do nothing.
    if (terminated_) return;
    terminated_ = true;
    // Deactivation comes first, while the processor and both connections still exist.
    if (active_) SetActive(false);
    if (componentConnection_ && controllerConnection_) {
        componentConnection_->disconnect(controllerConnection_);
        controllerConnection_->disconnect(componentConnection_);
    }
    if (componentConnection_) componentConnection_->release();
    if (controllerConnection_) controllerConnection_->release();
    if (controller_) {
        // handler_ is a member of this object, so the controller has to let go of it before it is
        // destroyed.
        controller_->setComponentHandler(nullptr);
        controller_->terminate();
        controller_->release();
    }
    // The query in the constructor added this reference, which is given back separately from
    // component_'s own.
    if (processor_) processor_->release();
    if (component_) {
        component_->terminate();
        component_->release();
    }
    componentConnection_ = controllerConnection_ = nullptr;
    controller_ = nullptr;
    processor_ = nullptr;
    component_ = nullptr;
}

}  // namespace zelk::test
