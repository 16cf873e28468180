// The run loop the toolkit's timers and windows are driven by: on Linux the
// host's, handed over by the editor base; tests bring their own.
#pragma once

#include <cstdint>

#include "sdk/vstgui/cbaseobject.h"

namespace VSTGUI::X11 {

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual void onEvent() = 0;
};

class ITimerHandler {
public:
    virtual ~ITimerHandler() = default;
    virtual void onTimer() = 0;
};

class IRunLoop : public CBaseObject {
public:
    virtual bool registerEventHandler(int fd, IEventHandler* handler) = 0;
    virtual bool unregisterEventHandler(IEventHandler* handler) = 0;
    virtual bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) = 0;
    virtual bool unregisterTimer(ITimerHandler* handler) = 0;
};

class RunLoop {
public:
    // Keeps a reference to the loop; null drops it.
    static void set(IRunLoop* loop);
    static IRunLoop* get();
};

}  // namespace VSTGUI::X11
