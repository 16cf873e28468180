/*
 * Connects the host's component calls to one Engine that lives as long as the processor. Setup
 * calls pass the sample rate, block size and active state on, and process turns each host block
 * into the engine's record and runs it at once. The busses exist only after initialize, once the
 * base has accepted the context. State travels as one byte vector between the host's stream and
 * the state chunk functions. connect gives the other side the engine's address as an integer
 * inside a message.
 */
#include "plugin/processor.h"

#include <new>
#include <vector>

#include "plugin/class_ids.h"
#include "plugin/state_chunk.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace zelk {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The receiver finds the message and its value by these exact strings, so they have to change on
// both sides together.
constexpr const char* kEngineLinkMessage = "ZelkEngineHooks";
constexpr const char* kEngineLinkAttribute = "enginePtr";
constexpr const char* kAuxOutputNames[] = {"Out 1", "Out 2", "Out 3", "Out 4", "Out 5"};

void AddAudioOutputBus(AudioEffect& effect, const char* name, BusType type) {
    UString128 title(name);
    effect.addAudioOutput(title, SpeakerArr::kStereo, type);
}

}  // namespace

ZelkSampleProcessor::ZelkSampleProcessor() : engine_(std::make_unique<Engine>()) {
    setControllerClass(ControllerClassId);
}

// Frees the engine while blockAdapter_ still exists; plain member destruction would run in reverse
// order and destroy the adapter first.
ZelkSampleProcessor::~ZelkSampleProcessor() { engine_.reset(); }

tresult PLUGIN_API ZelkSampleProcessor::initialize(FUnknown* context) {
    const tresult result = AudioEffect::initialize(context);
    if (result != kResultOk) return result;
    // The base's terminate removes the busses, so they are declared here.
    AddAudioOutputBus(*this, "Stereo Out", kMain);
    // The order of the calls sets the bus index: "Stereo Out" is output 0, "Out 1" is output 1 and
    // "Out 5" is output 5.
    for (const char* name : kAuxOutputNames) AddAudioOutputBus(*this, name, kAux);
    addAudioInput(UString128("Sampling In"), SpeakerArr::kStereo, kAux);
    addEventInput(UString128("MIDI In"), 16, kMain);
    return kResultOk;
}

tresult PLUGIN_API ZelkSampleProcessor::terminate() { return AudioEffect::terminate(); }

tresult PLUGIN_API ZelkSampleProcessor::connect(IConnectionPoint* other) {
    const tresult result = AudioEffect::connect(other);
    if (result != kResultOk) return result;
    IMessage* message = allocateMessage();
    // Without a message the engine link is not sent, but the connection itself was made, so the
    // result is still success.
    if (!message) return kResultOk;
    message->setMessageID(kEngineLinkMessage);
    if (IAttributeList* attributes = message->getAttributes())
        attributes->setInt(kEngineLinkAttribute, static_cast<int64>(reinterpret_cast<intptr_t>(engine_.get())));
    sendMessage(message);
    // allocateMessage hands over a reference that belongs to this method, so it is given back once
    // the message is sent.
    message->release();
    return kResultOk;
}

tresult PLUGIN_API ZelkSampleProcessor::setActive(TBool state) {
    engine_->SetActive(state != 0);
    return AudioEffect::setActive(state);
}

tresult PLUGIN_API ZelkSampleProcessor::canProcessSampleSize(int32 symbolicSampleSize) {
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

// The host sees the base's answer, which is kResultFalse when canProcessSampleSize turns the
// sample size down.
tresult PLUGIN_API ZelkSampleProcessor::setupProcessing(ProcessSetup& setup) {
    engine_->SetSampleRate(setup.sampleRate, setup.maxSamplesPerBlock);
    return AudioEffect::setupProcessing(setup);
}

// The record is overwritten by the next Translate, so the engine has to be done with it when
// Process returns.
tresult PLUGIN_API ZelkSampleProcessor::process(ProcessData& data) {
    engine_->Process(blockAdapter_.Translate(data));
    return kResultOk;
}

// The sequencer follows the host's transport, so ask for it explicitly:
// a host that honours an empty set would send no musical time at all.
uint32 PLUGIN_API ZelkSampleProcessor::getProcessContextRequirements() {
    return IProcessContextRequirements::kNeedTransportState | IProcessContextRequirements::kNeedProjectTimeMusic |
           IProcessContextRequirements::kNeedBarPositionMusic | IProcessContextRequirements::kNeedTempo |
           IProcessContextRequirements::kNeedTimeSignature | IProcessContextRequirements::kNeedCycleMusic;
}

tresult PLUGIN_API ZelkSampleProcessor::getState(IBStream* state) {
    if (!state) return kResultFalse;
    std::vector<std::uint8_t> bytes;
    WriteStateChunk(*engine_, bytes);
    if (bytes.empty()) return kResultOk;
    int32 written = 0;
    return state->write(bytes.data(), static_cast<int32>(bytes.size()), &written);
}

// The stream is read to its end before anything is parsed. An empty stream gives length 0, less
// than the 12-byte header, and is refused.
tresult PLUGIN_API ZelkSampleProcessor::setState(IBStream* state) {
    if (!state) return kResultFalse;
    std::vector<std::uint8_t> bytes = ReadWholeStream(*state);
    // A refused chunk leaves the instance exactly as it was.
    return RestoreStateChunk(*engine_, bytes.data(), static_cast<std::int64_t>(bytes.size())) ? kResultOk
                                                                                              : kResultFalse;
}

FUnknown* CreateProcessorInstance(void*) {
    auto* processor = new (std::nothrow) ZelkSampleProcessor();
    if (!processor) return nullptr;
    // FUnknown is reached through several bases, so a direct conversion would be ambiguous; going
    // through IAudioProcessor picks one path. The caller owns the object's first reference.
    return static_cast<IAudioProcessor*>(processor);
}

}  // namespace zelk
