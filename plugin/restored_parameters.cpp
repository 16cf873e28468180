/*
 * Works out which parameter values a saved chunk leads to, without touching an engine. It goes
 * through the same TakeStateChunk as the processor, so both refuse the same chunks.
 */
#include "plugin/restored_parameters.h"

#include <algorithm>

#include "document/records/slot_access.h"
#include "document/stored_state.h"
#include "engine/control/image_builder.h"
#include "plugin/state_chunk.h"

namespace zelk {

std::optional<RestoredParameters> ReadRestoredParameters(const std::uint8_t* bytes, std::int64_t length) {
    const std::optional<TakenStateChunk> taken = TakeStateChunk(bytes, length, false);
    if (!taken) return std::nullopt;
    const StoredStateContent& content = taken->content;
    RestoredParameters restored;
    for (int s = 0; s < kSlotCount; ++s) {
        // The sampler clamps what it is given; so does the host's view of it.
        for (int p = 0; p < kSlotParamCount; ++p)
            restored.slotValues[s][p] = ClampSlotParamValue(p, SlotSettingValue(content.preset.slots[s], p));
    }
    SceneSnapshotSet scenes;
    if (content.sequencerText && !content.sequencerText->empty())
        ParseSceneSnapshots(content.sequencerText->data(), content.sequencerText->size(), scenes);
    // The stored number comes from the document and may be out of range: with scenes 0 to 7, a 9
    // becomes 7 and a -1 becomes 0.
    restored.scene = std::clamp(scenes.currentScene, 0, kSceneSlotCount - 1);
    return restored;
}

}  // namespace zelk
