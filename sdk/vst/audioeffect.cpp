/*
 * Supplies the bus handling and default answers of an audio processor. The add methods fill four
 * bus lists, the getters look them up by index, and the arrangement calls compare or report what
 * the lists hold without changing them. setupProcessing stores the host's setup only after
 * canProcessSampleSize agrees. Producing sound is left to a subclass.
 */
#include "sdk/vst/audioeffect.h"

namespace Steinberg::Vst {

// Stand until the host's first accepted setupProcessing, so a reader of processSetup finds usable
// values before that.
AudioEffect::AudioEffect() {
    processSetup.processMode = kRealtime;
    processSetup.symbolicSampleSize = kSample32;
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.sampleRate = 44100.0;
}

AudioBus* AudioEffect::addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType, int32 flags) {
    auto* bus = new AudioBus(name, busType, flags, arr);
    // The false makes IPtr take over the reference the new bus starts with instead of adding one,
    // so the bus is freed when the list lets go of it. The other add methods do the same.
    audioInputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

AudioBus* AudioEffect::addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType, int32 flags) {
    auto* bus = new AudioBus(name, busType, flags, arr);
    audioOutputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

EventBus* AudioEffect::addEventInput(const TChar* name, int32 channels, BusType busType, int32 flags) {
    auto* bus = new EventBus(name, busType, flags, channels);
    eventInputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

EventBus* AudioEffect::addEventOutput(const TChar* name, int32 channels, BusType busType, int32 flags) {
    auto* bus = new EventBus(name, busType, flags, channels);
    eventOutputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

namespace {
// The cast is not checked at run time. It holds because the add methods put only AudioBus objects
// in the audio lists and only EventBus objects in the event lists.
template <typename T>
T* BusAt(BusList& list, int32 index) {
    // With two busses, indexes 0 and 1 pass while -1 and 2 give null; in an empty list every index
    // gives null.
    if (index < 0 || index >= static_cast<int32>(list.size())) return nullptr;
    return static_cast<T*>(list.at(static_cast<size_t>(index)).get());
}
}  // namespace

AudioBus* AudioEffect::getAudioInput(int32 index) { return BusAt<AudioBus>(audioInputs, index); }
AudioBus* AudioEffect::getAudioOutput(int32 index) { return BusAt<AudioBus>(audioOutputs, index); }
EventBus* AudioEffect::getEventInput(int32 index) { return BusAt<EventBus>(eventInputs, index); }
EventBus* AudioEffect::getEventOutput(int32 index) { return BusAt<EventBus>(eventOutputs, index); }

tresult PLUGIN_API AudioEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                   SpeakerArrangement* outputs, int32 numOuts) {
    if (numIns < 0 || numOuts < 0) return kInvalidArgument;
    if (numIns != static_cast<int32>(audioInputs.size()) || numOuts != static_cast<int32>(audioOutputs.size()))
        return kResultFalse;
    // Null arrays are accepted when their count is 0, as nothing is read from them.
    if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs)) return kInvalidArgument;
    // The counts match the lists here, so the getter cannot return null. A mono arrangement
    // offered for a stereo bus ends in kResultFalse.
    for (int32 i = 0; i < numIns; ++i)
        if (getAudioInput(i)->getArrangement() != inputs[i]) return kResultFalse;
    for (int32 i = 0; i < numOuts; ++i)
        if (getAudioOutput(i)->getArrangement() != outputs[i]) return kResultFalse;
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) {
    // Only audio lists are searched, since event busses have no speaker arrangement.
    AudioBus* bus = dir == kInput ? getAudioInput(index) : getAudioOutput(index);
    if (!bus) return kInvalidArgument;
    arr = bus->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize(int32 symbolicSampleSize) {
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API AudioEffect::setupProcessing(ProcessSetup& setup) {
    // A virtual call, so a subclass that overrides canProcessSampleSize decides here as well. On
    // refusal the previous setup stays.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) return kResultFalse;
    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API AudioEffect::setProcessing(TBool) { return kResultOk; }

tresult PLUGIN_API AudioEffect::process(ProcessData&) { return kNotImplemented; }

}  // namespace Steinberg::Vst
