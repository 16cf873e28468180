// Steinberg::Vst::AudioEffect: the audio processor base the installed SDK
// subset lacks. A Component with audio and event busses that also answers
// IAudioProcessor and IProcessContextRequirements.
#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "public.sdk/source/vst/vstbus.h"
#include "public.sdk/source/vst/vstcomponent.h"

namespace Steinberg::Vst {

// Base for a processor that declares its busses with the add methods and overrides process. Bus
// lists, reference counting and the remaining interfaces come from Component.
class AudioEffect : public Component, public IAudioProcessor, public IProcessContextRequirements {
public:
    AudioEffect();

    // The returned bus belongs to the list, so the caller must not release it. Its index is the
    // number of audio inputs added before it. The same goes for the other add methods.
    AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
                             int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventInput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventOutput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                             int32 flags = BusInfo::kDefaultActive);

    // These four return null for an index outside the list, and the pointer stays owned by the
    // list.
    AudioBus* getAudioInput(int32 index);
    AudioBus* getAudioOutput(int32 index);
    EventBus* getEventInput(int32 index);
    EventBus* getEventOutput(int32 index);

    // The last setup the host accepted through setupProcessing.
    const ProcessSetup& processSetupInfo() const { return processSetup; }

    //--- IAudioProcessor
    // Accepts only the arrangements the busses already have.
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                          int32 numOuts) SMTG_OVERRIDE;
    tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) SMTG_OVERRIDE;
    // setupProcessing asks this first, so an override also changes which setups are accepted.
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) SMTG_OVERRIDE;
    uint32 PLUGIN_API getLatencySamples() SMTG_OVERRIDE { return 0; }
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) SMTG_OVERRIDE;
    tresult PLUGIN_API setProcessing(TBool state) SMTG_OVERRIDE;
    // Answers kNotImplemented here; a subclass has to override it to handle audio.
    tresult PLUGIN_API process(ProcessData& data) SMTG_OVERRIDE;
    uint32 PLUGIN_API getTailSamples() SMTG_OVERRIDE { return kNoTail; }

    //--- IProcessContextRequirements: none unless a subclass asks.
    uint32 PLUGIN_API getProcessContextRequirements() SMTG_OVERRIDE { return 0; }

    // The two DEF_INTERFACE lines let queryInterface find the interfaces added by this class, and
    // other requests fall through to Component. A further interface base needs its own line, or
    // hosts cannot query it. REFCOUNT_METHODS sends addRef and release to Component, so every
    // interface pointer shares one count.
    OBJ_METHODS(AudioEffect, Component)
    DEFINE_INTERFACES
    DEF_INTERFACE(IAudioProcessor)
    DEF_INTERFACE(IProcessContextRequirements)
    END_DEFINE_INTERFACES(Component)
    REFCOUNT_METHODS(Component)

protected:
    // Zeroed first, then given defaults by the constructor, and replaced as a whole by each
    // accepted setupProcessing.
    ProcessSetup processSetup{};
};

}  // namespace Steinberg::Vst
