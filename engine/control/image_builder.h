// Compiles the sequencer document into the images the engine plays: one
// pattern choice into a SequencerImage, the eight scenes into snapshots.
// Editor and main thread only; it allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/sequencer_document.h"
#include "engine/sequencer/sequencer_image.h"
#include "engine/sequencer/sequencer_limits.h"

namespace zelk {

inline constexpr int kSceneSnapshotCount = 8;

// Which pattern each track plays.
struct PatternChoice {
    std::array<std::int32_t, kSeqTrackCount> patternIndex{};  // 0-based, per track
    std::int32_t sceneIndex = 0;                              // into chordPresets
    bool useScene = false;                                    // the scene's selection and chord apply
    bool firstPatternForUnselected = false;
};

struct SceneSnapshotSet {
    // Scene i's snapshot, or empty when the document has no scene i.
    std::array<std::vector<std::int32_t>, kSceneSnapshotCount> snapshots;
    std::int32_t sceneLaunchResolution = 1;
    std::int32_t currentScene = 0;
};

// An image of up to `trackLimit` tracks; every value clamped into its range.
SequencerImage BuildSequencerImage(const SequencerDocument& document, const PatternChoice& choice, int trackLimit);
SceneSnapshotSet BuildSceneSnapshots(const SequencerDocument& document);
// True, filling the set, when the bytes are readable sequencer JSON; the set
// is left untouched otherwise.
bool ParseSceneSnapshots(const char* bytes, std::size_t length, SceneSnapshotSet& set);

}  // namespace zelk
