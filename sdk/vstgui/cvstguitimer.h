// A repeating timer fired on the UI thread by the current run loop.
#pragma once

#include <cstdint>
#include <functional>

#include "sdk/vstgui/cbaseobject.h"
#include "sdk/vstgui/runloop.h"

namespace VSTGUI {

class CVSTGUITimer : public CBaseObject, private X11::ITimerHandler {
public:
    using CallbackFunc = std::function<void(CVSTGUITimer*)>;

    CVSTGUITimer(CallbackFunc callback, uint32_t fireTimeMs = 100, bool doStart = true);
    ~CVSTGUITimer() override;
    CVSTGUITimer(const CVSTGUITimer&) = delete;
    CVSTGUITimer& operator=(const CVSTGUITimer&) = delete;

    // False when there is no run loop to fire it.
    bool start();
    bool stop();
    bool isRunning() const { return runningOn != nullptr; }
    bool setFireTime(uint32_t ms);
    uint32_t getFireTime() const { return fireTime; }

private:
    void onTimer() override;

    CallbackFunc callback;
    uint32_t fireTime;
    X11::IRunLoop* runningOn{nullptr};
};

}  // namespace VSTGUI
