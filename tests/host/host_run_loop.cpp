/*
 * Keeps the plug-in's descriptor handlers and timers, and calls them on the thread of the test
 * that runs the loop. RunOnce serves readable descriptors first and due timers second, RunUntil
 * repeats it, and FireTimers ignores the due times. Each registration holds a reference to its
 * handler until it is unregistered or the loop is destroyed. Handlers may change both lists while
 * they run, so the calls go through copies and check the live lists first.
 */
#include "tests/host/host_run_loop.h"

#include <poll.h>

#include <algorithm>

namespace zelk::test {

using namespace Steinberg;

HostRunLoop::~HostRunLoop() {
    for (auto& w : watches_) w.handler->release();
    for (auto& t : timers_) t.handler->release();
}

tresult PLUGIN_API HostRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) {
    // One handler may watch several descriptors, but the same pair is refused a second time.
    if (!handler || fd < 0 || IsWatched(handler, fd)) return kInvalidArgument;
    handler->addRef();
    watches_.push_back({handler, fd});
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler(Linux::IEventHandler* handler) {
    bool found = false;
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (it->handler != handler) {
            ++it;
            continue;
        }
        it = watches_.erase(it);
        // Each entry took its own reference, so a handler watching descriptors 5 and 7 is released
        // twice.
        handler->release();
        found = true;
    }
    return found ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API HostRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) {
    // A handler can have only one timer; a second registration is refused, even with another
    // interval.
    if (!handler || FindTimer(handler)) return kInvalidArgument;
    handler->addRef();
    const auto interval = std::chrono::milliseconds(milliseconds);
    timers_.push_back({handler, interval, Clock::now() + interval});
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer(Linux::ITimerHandler* handler) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [handler](const Timer& t) { return t.handler == handler; });
    if (it == timers_.end()) return kInvalidArgument;
    timers_.erase(it);
    handler->release();
    return kResultTrue;
}

bool HostRunLoop::IsWatched(Linux::IEventHandler* handler, int fd) const {
    return std::any_of(watches_.begin(), watches_.end(),
                       [&](const Watch& w) { return w.handler == handler && w.fd == fd; });
}

HostRunLoop::Timer* HostRunLoop::FindTimer(Linux::ITimerHandler* handler) {
    for (auto& t : timers_)
        if (t.handler == handler) return &t;
    return nullptr;
}

// A handler may unregister itself or others from inside its call: it is
// held for the call, and each one is looked up again before it is called.
void HostRunLoop::CallTimer(Linux::ITimerHandler* handler) {
    Timer* t = FindTimer(handler);
    if (!t) return;
    // The due time is set before the call, because onTimer may change timers_ and leave t
    // dangling. It counts from now, so missed ticks are not made up: a 20 ms timer reached 50 ms
    // late is called once.
    t->due = Clock::now() + t->interval;
    handler->addRef();
    handler->onTimer();
    handler->release();
}

void HostRunLoop::RunOnce(int timeoutMs) {
    std::vector<pollfd> fds;
    for (const auto& w : watches_) fds.push_back({w.fd, POLLIN, 0});
    // This copy keeps fds[i] and watched[i] in step when a handler changes watches_.
    const std::vector<Watch> watched = watches_;
    if (poll(fds.data(), fds.size(), timeoutMs) > 0) {
        for (size_t i = 0; i < fds.size(); ++i) {
            // poll reports POLLHUP without being asked, so a handler also hears that the other end
            // has closed.
            if (!(fds[i].revents & (POLLIN | POLLHUP)) || !IsWatched(watched[i].handler, watched[i].fd)) continue;
            watched[i].handler->addRef();
            watched[i].handler->onFDIsSet(watched[i].fd);
            watched[i].handler->release();
        }
    }
    // The time is taken after the wait and the descriptor handlers, so timers that fell due
    // meanwhile are included.
    const auto now = Clock::now();
    std::vector<Linux::ITimerHandler*> due;
    for (const auto& t : timers_)
        if (t.due <= now) due.push_back(t.handler);
    for (auto* handler : due) CallTimer(handler);
}

bool HostRunLoop::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the deadline, so one that already holds gives true even with
    // a timeout of 0.
    while (!done()) {
        if (Clock::now() >= until) return false;
        // Short waits of at most 5 ms get done() and the deadline checked again even if no
        // descriptor becomes readable.
        RunOnce(5);
    }
    return true;
}

void HostRunLoop::FireTimers() {
    std::vector<Linux::ITimerHandler*> all;
    for (const auto& t : timers_) all.push_back(t.handler);
    for (auto* handler : all) CallTimer(handler);
}

}  // namespace zelk::test
