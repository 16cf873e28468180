/*
 * Registers a repeating callback with the current run loop and remembers in runningOn which loop
 * accepted it, so that stop() unregisters from that same loop even after RunLoop::set has
 * installed another.
 */
#include "sdk/vstgui/cvstguitimer.h"

namespace VSTGUI {
namespace X11 {
namespace {
// Built on first use, so it is ready even for calls made during static initialisation.
SharedPointer<IRunLoop>& currentLoop() {
    static SharedPointer<IRunLoop> loop;
    return loop;
}
}  // namespace

void RunLoop::set(IRunLoop* loop) { currentLoop() = SharedPointer<IRunLoop>(loop); }
IRunLoop* RunLoop::get() { return currentLoop().get(); }
}  // namespace X11

CVSTGUITimer::CVSTGUITimer(CallbackFunc cb, uint32_t ms, bool doStart) : callback(std::move(cb)), fireTime(ms) {
    if (doStart) start();
}

CVSTGUITimer::~CVSTGUITimer() { stop(); }

bool CVSTGUITimer::start() {
    if (runningOn) return true;
    X11::IRunLoop* loop = X11::RunLoop::get();
    if (!loop || !loop->registerTimer(fireTime, this)) return false;
    loop->remember();  // the loop must outlive the registration
    runningOn = loop;
    return true;
}

bool CVSTGUITimer::stop() {
    if (!runningOn) return false;
    X11::IRunLoop* loop = runningOn;
    runningOn = nullptr;
    loop->unregisterTimer(this);
    loop->forget();
    return true;
}

bool CVSTGUITimer::setFireTime(uint32_t ms) {
    if (fireTime == ms) return true;
    fireTime = ms;
    if (!runningOn) return true;
    // The loop learns the interval only at registration, so a running timer registers again. If
    // that fails, the result is false and the timer stays stopped.
    stop();
    return start();
}

void CVSTGUITimer::onTimer() {
    if (!callback) return;
    remember();  // the callback may stop and forget the timer
    callback(this);
    forget();
}

}  // namespace VSTGUI
