#include "store/LocalTime.h"

#include <time.h>

namespace pagebell {

// The offset is what the local wall clock reads ahead of UTC at that very instant, so that a
// change to or from daylight saving time counts from its moment on.
LocalTime LocalTimeAt(std::time_t instant) {
    std::tm local{};
    if (localtime_s(&local, &instant) != 0) {
        return {};
    }
    std::tm asUtc = local;
    const std::time_t wallClock = _mkgmtime(&asUtc);
    return {.year = local.tm_year + 1900,
            .month = local.tm_mon + 1,
            .day = local.tm_mday,
            .hour = local.tm_hour,
            .minute = local.tm_min,
            .second = local.tm_sec,
            .offsetSeconds = wallClock == -1 ? 0 : static_cast<long>(wallClock - instant)};
}

} // namespace pagebell
