// The host's run loop as a Linux host offers it to plug-in views: event
// handlers on file descriptors and repeating timers, run when the test says.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "pluginterfaces/gui/iplugview.h"
#include "tests/host/host_object.h"

namespace zelk::test {

class HostRunLoop : public HostObject<Steinberg::Linux::IRunLoop> {
public:
    HostRunLoop() = default;
    ~HostRunLoop();
    HostRunLoop(const HostRunLoop&) = delete;
    HostRunLoop& operator=(const HostRunLoop&) = delete;

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // Waits up to timeoutMs for a readable descriptor, then calls the
    // handlers of the readable ones and the timers that are due.
    void RunOnce(int timeoutMs);
    // Runs until done() holds; false when timeoutMs passed first.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = 3000);
    // Calls every timer once, due or not.
    void FireTimers();

    size_t EventHandlerCount() const { return watches_.size(); }
    size_t TimerCount() const { return timers_.size(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Watch {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer {
        Steinberg::Linux::ITimerHandler* handler;
        Clock::duration interval;
        Clock::time_point due;
    };
    bool IsWatched(Steinberg::Linux::IEventHandler* handler, int fd) const;
    Timer* FindTimer(Steinberg::Linux::ITimerHandler* handler);
    void CallTimer(Steinberg::Linux::ITimerHandler* handler);

    std::vector<Watch> watches_;
    std::vector<Timer> timers_;
};

}  // namespace zelk::test
