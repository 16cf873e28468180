// The engine link's entries for the audition volume, the individual
// outputs and the recorder's finished takes.
#include <algorithm>
#include <limits>

#include "ui/editor/engine_link.h"

namespace zelk::vst3 {

void EngineLink::SetAuditionVolume(int volume) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->setAuditionVolume == nullptr) return;
    h->setAuditionVolume(h->engine, volume);
}

void EngineLink::SetBypassIndividualOuts(bool bypass) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->setBypassIndividualOuts == nullptr) return;
    h->setBypassIndividualOuts(h->engine, bypass);
}

// Takes the next finished take out of the engine in a fixed order: slot, length, samples, release.
std::optional<RecordingTake> EngineLink::TakeRecording() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->takeRecording == nullptr) return std::nullopt;
    RecordingTake take;
    take.slot = h->takeRecording(h->engine);
    // A negative slot means no take is waiting, so the call ends before the release below.
    if (take.slot < 0) return std::nullopt;
    const std::int32_t length = h->getRecordingLength != nullptr ? h->getRecordingLength(h->engine) : 0;
    if (length > 0 && h->copyRecording != nullptr) {
        take.samples.resize(static_cast<std::size_t>(length));
        const std::int32_t copied = h->copyRecording(h->engine, take.samples.data(), length);
        // Cuts the buffer to what was really copied; a negative count becomes 0 first, as the cast
        // would turn it into a huge size.
        take.samples.resize(static_cast<std::size_t>(std::max(copied, 0)));
        const std::int32_t longest = h->getMaxRecordingFrames != nullptr ? h->getMaxRecordingFrames(h->engine)
                                                                         : std::numeric_limits<std::int32_t>::max();
        // An empty take never counts as truncated, even if the engine answers a limit of 0.
        take.truncated = copied > 0 && copied >= longest;
    }
    // Comes after the copy and also runs for a take without samples.
    if (h->releaseRecording != nullptr) h->releaseRecording(h->engine);
    return take;
}

}  // namespace zelk::vst3
