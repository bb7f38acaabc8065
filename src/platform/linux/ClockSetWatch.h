#pragma once

namespace pagebell {

// A timer descriptor on the real-time clock that becomes readable when the clock is set (a read
// then fails with ECANCELED) or, should the program run that long, when its timer expires a
// year from when it was set; -1 when the system has none.
int OpenClockSetWatch();

// Sets the watch's timer a year ahead of now again.
bool ArmClockSetWatch(int fd);

} // namespace pagebell
