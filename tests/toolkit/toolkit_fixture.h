// Shared pieces of the toolkit tests: a temporary resource folder with the
// bundle's fonts, a run loop the test drives itself, and image comparison.
#pragma once

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sdk/vstgui/coffscreen.h"
#include "sdk/vstgui/runloop.h"
#include "tests/support/temp_folder.h"

namespace zelk::test {

// The Fonts folder the plug-in bundle ships, copied from where set-up puts them.
inline bool CopyBundleFonts(const std::filesystem::path& resources) {
    namespace fs = std::filesystem;
    const fs::path fonts = resources / "Fonts";
    std::error_code ec;
    // A failure here is not tested on its own: copy_file below reports through the same ec, and it
    // fails when the folder is missing.
    fs::create_directories(fonts, ec);
    const fs::path sources[] = {
        "/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf",
        "/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf",
        fs::path(ZELK_SOURCE_DIR) / ".deps/npm/node_modules/@fontsource/michroma/files/michroma-latin-400-normal.woff",
    };
    for (const auto& s : sources) {
        // Overwriting lets the copy be repeated into the same folder. The first failure ends the
        // loop and leaves the earlier copies in place.
        fs::copy_file(s, fonts / s.filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    return true;
}

// Timers and descriptors registered by the toolkit, fired when the test says.
class TestRunLoop : public VSTGUI::X11::IRunLoop {
public:
    // The handler is a borrowed pointer and also the key for unregistering. due is an absolute
    // time; runOnce moves it on, fireAllTimers leaves it alone.
    struct Timer {
        VSTGUI::X11::ITimerHandler* handler;
        uint64_t intervalMs;
        std::chrono::steady_clock::time_point due;
    };
    struct Watch {
        int fd;
        VSTGUI::X11::IEventHandler* handler;
    };

    bool registerEventHandler(int fd, VSTGUI::X11::IEventHandler* h) override {
        watches.push_back({fd, h});
        return true;
    }
    bool unregisterEventHandler(VSTGUI::X11::IEventHandler* h) override {
        // Drops each entry with this handler, whatever its descriptor, and returns false if there
        // was none.
        return std::erase_if(watches, [h](const Watch& w) { return w.handler == h; }) > 0;
    }
    bool registerTimer(uint64_t ms, VSTGUI::X11::ITimerHandler* h) override {
        timers.push_back({h, ms, std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)});
        return true;
    }
    bool unregisterTimer(VSTGUI::X11::ITimerHandler* h) override {
        return std::erase_if(timers, [h](const Timer& t) { return t.handler == h; }) > 0;
    }

    // Fires every registered timer once, whether due or not.
    void fireAllTimers() {
        // A handler may register or unregister timers while it runs, which would invalidate
        // iterators into the live list. The copy keeps the walk valid, and the isRegistered check
        // skips a timer that an earlier handler removed in this pass.
        const auto copy = timers;
        for (const auto& t : copy)
            if (isRegistered(t.handler)) t.handler->onTimer();
    }
    // Waits up to timeoutMs for descriptors, then fires what is due.
    void runOnce(int timeoutMs) {
        std::vector<pollfd> fds;
        for (const auto& w : watches) fds.push_back({w.fd, POLLIN, 0});
        // The wait is not shortened for timers: with timeoutMs 50, no ready descriptor and a timer
        // due in 10 ms, that timer fires after about 50 ms.
        poll(fds.data(), fds.size(), timeoutMs);
        // Taken before any handler runs, so index i still names the same watch in fds and in the
        // copy.
        const auto copy = watches;
        for (size_t i = 0; i < fds.size(); ++i)
            if ((fds[i].revents & POLLIN) && isWatched(copy[i].handler)) copy[i].handler->onEvent();
        const auto now = std::chrono::steady_clock::now();
        const auto timerCopy = timers;
        for (const auto& t : timerCopy) {
            if (t.due > now || !isRegistered(t.handler)) continue;
            // The live entry is rescheduled, since t is a copy, and before onTimer, which may
            // remove it. Counting from now means a late timer fires once: a 10 ms timer reached 35
            // ms late does not catch up on the missed ticks.
            for (auto& live : timers)
                if (live.handler == t.handler) live.due = now + std::chrono::milliseconds(live.intervalMs);
            t.handler->onTimer();
        }
    }

    bool isRegistered(VSTGUI::X11::ITimerHandler* h) const {
        return std::any_of(timers.begin(), timers.end(), [h](const Timer& t) { return t.handler == h; });
    }
    bool isWatched(VSTGUI::X11::IEventHandler* h) const {
        return std::any_of(watches.begin(), watches.end(), [h](const Watch& w) { return w.handler == h; });
    }

    std::vector<Timer> timers;
    std::vector<Watch> watches;
};

struct ImageDifference {
    bool sameSize{false};
    size_t differingPixels{0};  // any channel off by more than the threshold
    double meanChannelDifference{0};
};

inline ImageDifference CompareImages(const VSTGUI::COffscreenSurface& a, const VSTGUI::COffscreenSurface& b,
                                     int threshold) {
    ImageDifference d;
    // Only sameSize tells this result from a perfect match, as both numbers stay 0.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return d;
    d.sameSize = true;
    double sum = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            const auto p = a.getPixel(x, y), q = b.getPixel(x, y);
            const int diffs[] = {std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue),
                                 std::abs(p.alpha - q.alpha)};
            // A pixel counts once, by its worst channel: with threshold 24 a difference of 24
            // passes and 25 counts.
            const int worst = *std::max_element(std::begin(diffs), std::end(diffs));
            if (worst > threshold) ++d.differingPixels;
            // Differences within the threshold are summed too, so a faint change over the whole
            // image shows in the mean even when no pixel is counted.
            for (int v : diffs) sum += v;
        }
    }
    d.meanChannelDifference = sum / (4.0 * a.getWidth() * a.getHeight());
    return d;
}

}  // namespace zelk::test
