// Rendering a block in pieces that end exactly at event offsets, so that an
// event at offset k takes effect after k frames of the block.
#pragma once

#include <algorithm>

#include "engine/event_list.h"

namespace zelk {

// render(offset, frames) renders one piece; dispatch(event) applies one
// event. Events at the same offset keep their list order. Returns the
// index of the first event not yet dispatched (the caller flushes the rest).
template <typename Render, typename Dispatch>
int RenderSplitAtEvents(const EventList& events, int frames, Render&& render, Dispatch&& dispatch) noexcept {
    const int count = events.Size();
    int p = 0;
    int j = 0;
    while (p < frames) {
        const int stop = j >= count ? frames : std::min(std::max(events[j].offset, p), frames);
        if (p < stop) {
            render(p, stop - p);
            p = stop;
        }
        while (j < count && events[j].offset <= p) dispatch(events[j++]);
    }
    return j;
}

}  // namespace zelk
