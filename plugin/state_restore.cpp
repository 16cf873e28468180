/*
 * Brings a restored document into the engine by two routes. Sampler settings, samples, sequencer
 * mode and recording settings go through the hooks table, where each entry is tested before it is
 * called. Scenes go straight to the Engine as a SceneSnapshotSet. A restore that already holds the
 * parsed content enters at PushRestoredContent, while OnStateRestored first reads the document
 * back through the hooks.
 */
#include "plugin/state_restore.h"

#include <optional>
#include <string>
#include <vector>

#include "document/engine_param_block.h"
#include "document/state_document.h"
#include "document/stored_state.h"
#include "engine/control/engine_hooks.h"
#include "engine/control/scene_snapshots.h"
#include "engine/engine.h"

namespace zelk {
namespace {

// The stored document as the hooks hand it out; empty when they cannot.
std::vector<char> CopyStoredDocument(const EngineHooks& hooks) {
    std::vector<char> bytes;
    if (!hooks.getDocumentSize || !hooks.copyDocument) return bytes;
    const std::int32_t n = hooks.getDocumentSize(hooks.engine);
    if (n < 1) return bytes;
    bytes.assign(static_cast<std::size_t>(n), 0);
    const std::int32_t c = hooks.copyDocument(hooks.engine, bytes.data(), n);
    // The copy may report another size than the one asked for. With n at 100, a result of 80 keeps
    // 80 bytes, 120 keeps 100, and 0 or less gives an empty vector.
    bytes.resize(c < 1 ? 0 : static_cast<std::size_t>(c < n ? c : n));
    return bytes;
}

// Every slot gets the restored project's sample, or none: nothing of the
// previous project's sound outlives a restore.
void PushSamples(const EngineHooks& hooks, const StoredStateContent& content) {
    if (!hooks.setSlotSample) return;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::optional<Int16Sample>& sample = content.samples[static_cast<std::size_t>(slot)];
        if (!sample) {
            // Emptying a slot goes directly to the sampler instead of through a hook, so it needs
            // the engine pointer.
            if (hooks.engine) hooks.engine->GetSampler().PublishEmptySlotSample(slot);
            continue;
        }
        // This buffer is gone after the loop step, so the hook has to copy whatever it wants to
        // keep.
        const std::vector<float> samples = Pcm16ToFloat(*sample);
        hooks.setSlotSample(hooks.engine, slot, samples.data(), static_cast<std::int32_t>(samples.size()),
                            static_cast<double>(sample->sampleRate));
    }
}

}  // namespace

void OnStateRestored(const EngineHooks* hooks) {
    if (hooks != nullptr) ApplyStoredStateToEngine(*hooks);
}

void ApplyStoredStateToEngine(const EngineHooks& hooks) {
    const std::vector<char> document = CopyStoredDocument(hooks);
    if (document.empty()) return;
    const StoredStateContent content = ReadStoredState(std::string_view(document.data(), document.size()));
    // A document that is not a JSON object stops here, before any hook that changes the engine is
    // called.
    if (!content.isObject) return;
    PushRestoredContent(hooks, content);
}

void PushRestoredContent(const EngineHooks& hooks, const StoredStateContent& content) {
    // The test is for presence, not for the value: a stored false is pushed too, and only a
    // missing entry leaves the mode alone.
    if (content.useSequencer && hooks.setUseSequencer) hooks.setUseSequencer(hooks.engine, *content.useSequencer);
    PushSamples(hooks, content);
    if (hooks.setSamplerParams) {
        const EngineParamBlock block = BuildEngineParamBlock(content.preset);
        hooks.setSamplerParams(hooks.engine, block.data(), kEngineParamBlockSize);
    }
    if (hooks.setRecordingInput) {
        hooks.setRecordingInput(hooks.engine, content.preset.rec_input_mode, content.preset.rec_input_level,
                                content.preset.rec_monitor_level);
    }
}

// Parses into a local set and applies it last, so each false return comes before the engine is
// touched.
bool ApplyStoredSequencerDocument(Engine& engine, const std::uint8_t* bytes, std::int64_t length) {
    if (bytes == nullptr || length <= 0) return false;
    const std::optional<std::string> steps =
        ExtractSequencerBytes(BytesAsText(bytes, static_cast<std::size_t>(length)));
    if (!steps || steps->empty()) return false;
    SceneSnapshotSet set;
    if (!ParseSceneSnapshots(steps->data(), steps->size(), set)) return false;
    ApplySceneSnapshots(engine, set);
    return true;
}

void ApplyRestoredSequencerPart(Engine& engine, const std::optional<std::string>& sequencerText) {
    SceneSnapshotSet set;
    if (sequencerText && !sequencerText->empty()) {
        // Parsed into a second set, so that a parse failing halfway cannot leave some of its
        // scenes in the one applied below.
        SceneSnapshotSet read;
        if (ParseSceneSnapshots(sequencerText->data(), sequencerText->size(), read)) set = std::move(read);
    }
    // Runs in every case, unlike in ApplyStoredSequencerDocument: the untouched default set is
    // what clears the previous project's scenes.
    ApplySceneSnapshots(engine, set);
}

}  // namespace zelk
