/*
 * Holds pending image changes in beat order and derives from them what plays at a given beat.
 * ImageAt and OriginAt look ahead without altering the state, while ApplyDueChanges folds due
 * changes into it. They share one tolerance, so a lookup and a later apply agree on what has been
 * reached.
 */
#include "engine/sequencer/playback_schedule.h"

namespace zelk {

ImageChange* PlaybackSchedule::InsertChange(double beat) noexcept {
    if (changeCount >= kSeqMaxChanges) return nullptr;
    int at = 0;
    while (at < changeCount && changes[at].beat <= beat + kChangeTolerance) ++at;
    for (int k = changeCount; k > at; --k) changes[k] = changes[k - 1];
    ++changeCount;
    ImageChange& c = changes[at];
    c.beat = beat;
    // The slot still holds an old image after the shift; clearing hasImage keeps it from being
    // used until the caller fills it.
    c.hasImage = false;
    c.restart = false;
    c.cutMask = 0;
    return &c;
}

const SequencerImage& PlaybackSchedule::ImageAt(double beat) const noexcept {
    const SequencerImage* image = &runningImage;
    for (int k = 0; k < changeCount; ++k)
        if (changes[k].hasImage && changes[k].beat <= beat + kChangeTolerance) image = &changes[k].image;
    return *image;
}

double PlaybackSchedule::OriginAt(double beat) const noexcept {
    double origin = originBeat;
    for (int k = 0; k < changeCount; ++k)
        if (changes[k].restart && changes[k].beat <= beat + kChangeTolerance) origin = changes[k].beat;
    return origin;
}

void PlaybackSchedule::ApplyDueChanges(double beat) noexcept {
    int applied = 0;
    while (applied < changeCount && changes[applied].beat <= beat + kChangeTolerance) {
        const ImageChange& c = changes[applied];
        if (c.hasImage) runningImage = c.image;
        if (c.restart && c.beat > originBeat) originBeat = c.beat;
        ++applied;
    }
    if (applied == 0) return;
    for (int k = applied; k < changeCount; ++k) changes[k - applied] = changes[k];
    changeCount -= applied;
}

}  // namespace zelk
