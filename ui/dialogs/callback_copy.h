// How the overlays call their callbacks.
#pragma once

namespace zelk::vst3::winui {

// A callback may replace itself or reopen its dialog: call a copy.
template <typename F, typename... Args>
void Call(const F& callback, Args... args) {
    const F copy = callback;
    if (copy) copy(args...);
}

}  // namespace zelk::vst3::winui
