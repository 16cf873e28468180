#include <chrono>

#include "platform/local_time.h"

namespace zelk {

LocalTime LocalTimeNow() {
    const auto stamp = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(stamp.time_since_epoch()).count();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(stamp);
    LocalTime now;
    localtime_r(&seconds, &now.calendar);
    now.milliseconds = static_cast<int>(((sinceEpoch % 1000) + 1000) % 1000);
    return now;
}

}  // namespace zelk
