/*
 * Converts through localtime_r, which fills the caller's buffer instead of shared static storage.
 */
#include "platform/local_time.h"

namespace zelk {

std::tm LocalCalendar(std::time_t seconds) {
    std::tm calendar{};
    localtime_r(&seconds, &calendar);
    return calendar;
}

}  // namespace zelk
