/*
 * Splits a single clock reading into local calendar and milliseconds, so both come from the same
 * moment.
 */
#include "platform/local_time.h"

#include <chrono>

namespace zelk {

LocalTime LocalTimeNow() {
    const auto stamp = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(stamp.time_since_epoch()).count();
    LocalTime now;
    now.calendar = LocalCalendar(std::chrono::system_clock::to_time_t(stamp));
    // Folded into 0..999 even before the epoch: -1 gives 999.
    now.milliseconds = static_cast<int>(((sinceEpoch % 1000) + 1000) % 1000);
    return now;
}

}  // namespace zelk
