#pragma once

#include <ctime>

namespace pagebell {

// The wall clock of this machine's time zone at one instant.
struct LocalTime {
    int year = 0;
    int month = 0;          // 1 to 12
    int day = 0;            // 1 to 31; 0 when the system could not tell
    int hour = 0;           // 0 to 23
    int minute = 0;         // 0 to 59
    int second = 0;         // 0 to 60, for a leap second
    long offsetSeconds = 0; // ahead of UTC; behind when negative
};

// The local time at `instant` (seconds since 1970-01-01 00:00 UTC) by the time-zone rules in
// force for this process.
LocalTime LocalTimeAt(std::time_t instant);

} // namespace pagebell
