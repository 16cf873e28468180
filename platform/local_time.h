// The wall clock in the machine's local time, to the millisecond.
#pragma once

#include <ctime>

namespace zelk {

struct LocalTime {
    std::tm calendar{};
    int milliseconds = 0;
};

LocalTime LocalTimeNow();

// The local calendar of a time stamp, through the platform's thread-safe call.
std::tm LocalCalendar(std::time_t seconds);

}  // namespace zelk
