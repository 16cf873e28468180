// What plays now and what changes when: the running image, the sequence
// origin and up to four pending image changes in beat order.
#pragma once

#include <cstdint>

#include "engine/sequencer/sequencer_image.h"

namespace zelk {

// Beats within which a change counts as reached.
inline constexpr double kChangeTolerance = 1e-6;

struct ImageChange {
    double beat = 0.0;
    bool hasImage = false;
    bool restart = false;
    std::int32_t cutMask = 0;
    SequencerImage image;
};

struct PlaybackSchedule {
    SequencerImage runningImage;
    double originBeat = 0.0;
    std::int32_t changeCount = 0;
    ImageChange changes[kSeqMaxChanges];

    // Inserts after every change whose beat is at most beat + tolerance;
    // returns a slot to fill, or nullptr when four are held.
    ImageChange* InsertChange(double beat) noexcept;
    const SequencerImage& ImageAt(double beat) const noexcept;
    double OriginAt(double beat) const noexcept;
    // Applies and removes every leading change due by `beat`.
    void ApplyDueChanges(double beat) noexcept;
};

}  // namespace zelk
