#include <cstring>

#include "engine/engine.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace zelk {

// Until the event intake and the sampler render, a block is silence.
void Engine::Process(Steinberg::Vst::ProcessData& data) noexcept {
    if (data.numSamples <= 0 || !data.outputs) return;
    for (Steinberg::int32 b = 0; b < data.numOutputs; ++b) {
        Steinberg::Vst::AudioBusBuffers& bus = data.outputs[b];
        if (!bus.channelBuffers32) continue;
        for (Steinberg::int32 c = 0; c < bus.numChannels; ++c)
            if (bus.channelBuffers32[c])
                std::memset(bus.channelBuffers32[c], 0, sizeof(float) * static_cast<std::size_t>(data.numSamples));
        bus.silenceFlags = bus.numChannels >= 64 ? ~0ull : ((1ull << bus.numChannels) - 1);
    }
}

}  // namespace zelk
