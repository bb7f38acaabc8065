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
};

// The local wall-clock time of this machine, from the C library's time zone rules.
class SystemClock final : public Clock {
public:
    double Now() const override;
    double SteadySeconds() const override;
};

// A clock that says whatever it was last told. Advance lets time pass; Set makes the wall
// clock jump, as a manual change or a time-zone change would.
class FakeClock final : public Clock {
public:
    explicit FakeClock(double now = 0.0) : now_(now) {}
    double Now() const override { return now_; }
    double SteadySeconds() const override { return steady_; }
    void Set(double now) { now_ = now; }
    void Advance(double days) {
        now_ += days;
        steady_ += days * 86400.0;
    }

private:
    double now_;
    double steady_ = 0;
};

} // namespace pagebell
