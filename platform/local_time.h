// The wall clock in the machine's local time, to the millisecond.
#pragma once

#include <ctime>

namespace zelk {

struct LocalTime {
    std::tm calendar{};
    int milliseconds = 0;
};

LocalTime LocalTimeNow();

}  // namespace zelk
