/*
 * Converts through localtime_s, whose Windows form takes the result buffer first.
 */
#include "platform/local_time.h"

namespace zelk {

std::tm LocalCalendar(std::time_t seconds) {
    std::tm calendar{};
    localtime_s(&calendar, &seconds);
    return calendar;
}

}  // namespace zelk
