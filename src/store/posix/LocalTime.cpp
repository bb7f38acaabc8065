#include "store/LocalTime.h"

namespace pagebell {

// localtime_r reads the zone's rules once per run; mktime would look at the zone file again
// at every call, that is at every tick.
LocalTime LocalTimeAt(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    return {.year = local.tm_year + 1900,
            .month = local.tm_mon + 1,
            .day = local.tm_mday,
            .hour = local.tm_hour,
            .minute = local.tm_min,
            .second = local.tm_sec,
            .offsetSeconds = local.tm_gmtoff};
}

} // namespace pagebell
