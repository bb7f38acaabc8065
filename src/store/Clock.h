#pragma once

namespace pagebell {

// Source of "now" as a local wall-clock date-time (days since 1899-12-30, time of day as
// the fraction). Everything that schedules reads the time through this interface so that
// tests can hold the clock still or move it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
    // Seconds on a clock that only ever runs forward at a steady pace, whatever is done to the
    // wall clock; comparing the two tells when the wall clock jumped.
    virtual double SteadySeconds() const = 0;
    // Real seconds from now until the local wall-clock moment `at`. On the nights daylight
    // saving begins or ends they differ from the wall clock's own difference by the hour that
    // is skipped or repeated.
    virtual double SecondsUntil(double at) const = 0;
    // Seconds since 1970-01-01 UTC on the real-time clock: it moves when the clock is set, but
    // not when the time zone or daylight saving changes what the wall clock reads.
    virtual double RealSeconds() const = 0;
};

// The local wall-clock time of this machine, from the C library's time zone rules.
class SystemClock final : public Clock {
public:
    double Now() const override;
    double SteadySeconds() const override;
    double SecondsUntil(double at) const override;
    double RealSeconds() const override;
};

// The real seconds from the instant `unixSeconds` (seconds since 1970 UTC) until the local
// wall-clock moment `at`, by the process's time zone. A moment that the clocks skip as they go
// forward is passed at the instant they do.
double RealSecondsUntil(double unixSeconds, double at);

// A clock that says whatever it was last told. Advance lets time pass; Set makes the clock
// jump, as setting it by hand would; ShiftZone moves the wall clock alone, as a change of time
// zone would.
class FakeClock final : public Clock {
public:
    explicit FakeClock(double now = 0.0) : now_(now) {}
    double Now() const override { return now_; }
    double SteadySeconds() const override { return steady_; }
    // The wall clock's difference, less the hour a change of daylight saving skips in between
    // (or plus the one it repeats), when one is set.
    double SecondsUntil(double at) const override {
        double seconds = (at - now_) * 86400.0;
        if (now_ < changeAt_ && changeAt_ <= at) {
            seconds -= changeSeconds_;
        } else if (at < changeAt_ && changeAt_ <= now_) {
            seconds += changeSeconds_;
        }
        return seconds;
    }
    double RealSeconds() const override { return real_; }
    void Set(double now) {
        real_ += (now - now_) * 86400.0;
        now_ = now;
    }
    void ShiftZone(double now) { now_ = now; }
    // At the local moment `at` the wall clock is put forward by `seconds` (back when negative).
    void SetClockChange(double at, double seconds) {
        changeAt_ = at;
        changeSeconds_ = seconds;
    }
    void Advance(double days) {
        now_ += days;
        steady_ += days * 86400.0;
        real_ += days * 86400.0;
    }

private:
    double now_;
    double steady_ = 0;
    double real_ = 1.8e9; // some moment in 2027
    double changeAt_ = 0;
    double changeSeconds_ = 0;
};

} // namespace pagebell
