/*
 * Works out when an entry is next due and moves its fields to and from byte records.
 * UpdateNextTime passes the clock's now to UpdateNextTimeFrom, which asks CalcNextTime and, for
 * periodic rules, CalcMaiTime; a result of 0 means no time and disarms the entry. The Calc methods
 * change nothing in the entry. Code that changes nextTime_, active_ or held_ must end with
 * TellList, or the list's array of due times goes stale.
 */
#include "store/Url.h"

#include "store/ByteStream.h"
#include "store/DateTime.h"

#include <limits>
#include <optional>

namespace pagebell {
namespace {

constexpr std::int32_t kEveryWeekday = 0x7F;

// The first of the chosen weekdays at hour:minute that is later than now: today at the
// earliest, the same weekday a week on at the latest. A date-time is a wall-clock reading, so
// on the nights daylight saving begins or ends it is placed as the daily rule's is.
double NextWeekly(std::int32_t weekdays, std::int32_t hour, std::int32_t minute, double now) {
    if (weekdays < 1 || weekdays > kEveryWeekday) {
        return 0;
    }
    const DateTimeFields today = DecodeDateTime(now);
    const std::optional<double> midnight = TryEncodeDateTime(today.year, today.month, today.day);
    if (!midnight) {
        return 0;
    }
    // Day 7 is needed when today is the sole chosen weekday and its time has passed. With weekdays
    // 2 (Monday) at 9:00 and now Monday 10:00, day 0 is not later, days 1 to 6 are skipped and day
    // 7 gives next Monday 9:00.
    for (int ahead = 0; ahead <= 7; ++ahead) {
        const double date = *midnight + ahead;
        if ((weekdays >> DayOfWeek(date) & 1) == 0) {
            continue;
        }
        const DateTimeFields day = DecodeDateTime(date);
        const std::optional<double> candidate =
            TryEncodeDateTime(day.year, day.month, day.day, hour, minute);
        if (!candidate) {
            return 0;
        }
        if (IsLater(*candidate, now)) {
            return *candidate;
        }
    }
    return 0;
}

} // namespace

// list_ starts as null, so the TellList inside Copy does nothing here. Setsumei is copied apart
// because Copy leaves it out.
TUrl::TUrl(const TUrl& other) : clock_(other.clock_) {
    Copy(other);
    Setsumei = other.Setsumei;
}

// list_ and index_ are left alone: the entry keeps its own place, and Copy writes the new due time
// there.
TUrl& TUrl::operator=(const TUrl& other) {
    if (this != &other) {
        Copy(other);
        Setsumei = other.Setsumei;
        clock_ = other.clock_;
    }
    return *this;
}

void TUrl::SetNextTime(double nextTime) {
    nextTime_ = nextTime;
    held_ = false;
    TellList();
}

void TUrl::SetActive(std::int32_t active) {
    active_ = active;
    held_ = false;
    TellList();
}

// Infinity lies beyond every real time, so a plain comparison with now passes over unarmed and
// held entries.
double TUrl::DueTime() const {
    return active_ != 0 && !held_ ? nextTime_ : std::numeric_limits<double>::infinity();
}

void TUrl::HoldUntilOpened() {
    held_ = true;
    TellList();
}

// index_ must match the entry's position in the list, or another entry's due time is overwritten.
void TUrl::TellList() const {
    if (list_) {
        list_->dueTimes_[index_] = DueTime();
    }
}

void TUrl::Copy(const TUrl& source) {
    KeyName = source.KeyName;
    Url = source.Url;
    nextTime_ = source.nextTime_;
    active_ = source.active_;
    Kind = source.Kind;
    SiteiTime = source.SiteiTime;
    DelFlag = source.DelFlag;
    IntervalType = source.IntervalType;
    Interval = source.Interval;
    MaiType = source.MaiType;
    MaiDay = source.MaiDay;
    MaiHour = source.MaiHour;
    MaiMin = source.MaiMin;
    held_ = false;
    TellList();
}

void TUrl::UpdateNextTime() {
    UpdateNextTimeFrom(clock_->Now());
}

// An unarmed entry keeps its old nextTime_. An armed one whose rule gives no time, such as Kind
// -1, ends with both nextTime_ and active_ at 0.
void TUrl::UpdateNextTimeFrom(double moment) {
    if (active_ == 0) {
        return;
    }
    nextTime_ = CalcNextTime(moment);
    active_ = nextTime_ != 0 ? 1 : 0;
    held_ = false;
    TellList();
}

// Kind 0 ignores now and may return a time already past. Intervals are added in days: 6 hours adds
// 0.25.
double TUrl::CalcNextTime(double now) const {
    switch (Kind) {
    case 0:
        return SiteiTime;
    case 1:
        switch (IntervalType) {
        case 0:
            return now + Interval;
        case 1:
            return now + Interval * kOneHour;
        case 2:
            return now + Interval * kOneMinute;
        default:
            return 0;
        }
    case 2:
        return CalcMaiTime(now);
    default:
        return 0;
    }
}

double TUrl::CalcMaiTime() const {
    return CalcMaiTime(clock_->Now());
}

// Tries the current month, day or hour first and moves on one period when that moment is not later
// than now. For day 31 at 9:00 and now April 30 10:00, the first try is April 30 9:00, the second
// May 31 9:00.
double TUrl::CalcMaiTime(double now) const {
    const DateTimeFields today = DecodeDateTime(now);
    std::int32_t year = today.year;
    std::int32_t month = today.month;
    std::int32_t day = MaiDay;
    std::optional<double> candidate;
    switch (MaiType) {
    case 0:
        AdjustDay(year, month, day);
        candidate = TryEncodeDateTime(year, month, day, MaiHour, MaiMin);
        break;
    case 1:
        candidate = TryEncodeDateTime(year, month, today.day, MaiHour, MaiMin);
        break;
    case 2:
        candidate = TryEncodeDateTime(year, month, today.day, today.hour, MaiMin);
        break;
    case 3:
        return NextWeekly(MaiDay, MaiHour, MaiMin, now);
    default:
        return 0;
    }
    if (!candidate) {
        return 0;
    }
    if (IsLater(*candidate, now)) {
        return *candidate;
    }
    switch (MaiType) {
    case 0:
        month += 1;
        // Starts again from MaiDay, since the first AdjustDay may have shortened day. After
        // December, month is 13 and AdjustDay turns it into January.
        day = MaiDay;
        AdjustDay(year, month, day);
        return TryEncodeDateTime(year, month, day, MaiHour, MaiMin).value_or(0.0);
    case 1:
        return *candidate + 1;
    default:
        return *candidate + kOneHour;
    }
}

bool TUrl::AdjustDay(std::int32_t& year, std::int32_t& month, std::int32_t& day) {
    switch (month) {
    case 2:
        // Day 30 becomes 29 in a leap year and 28 otherwise. Days below 1 are not corrected.
        if (day > 28) {
            day = IsLeapYear(year) ? 29 : 28;
        }
        return true;
    case 4:
    case 6:
    case 9:
    case 11:
        if (day == 31) {
            day = 30;
        }
        return true;
    case 13:
        year += 1;
        month = 1;
        return true;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return true;
    default:
        return false;
    }
}

// LoadFromStream must read the same fields in the same order. The numbers take 52 of the 60 fixed
// bytes RecordSize counts, so a new field changes that sum too. held_ is not written: a held entry
// is saved as armed.
void TUrl::SaveToStream(ByteWriter& out) const {
    out.WriteText(KeyName);
    out.WriteText(Url);
    out.WriteInt32(active_);
    out.WriteDouble(nextTime_);
    out.WriteInt32(Kind);
    out.WriteDouble(SiteiTime);
    out.WriteInt32(DelFlag);
    out.WriteInt32(IntervalType);
    out.WriteInt32(Interval);
    out.WriteInt32(MaiType);
    out.WriteInt32(MaiDay);
    out.WriteInt32(MaiHour);
    out.WriteInt32(MaiMin);
}

// LoadUrls adopts the entry after this returns, so a read that throws midway adds no half-filled
// entry.
void TUrl::LoadFromStream(ByteReader& in) {
    KeyName = in.ReadText();
    Url = in.ReadText();
    active_ = in.ReadInt32();
    nextTime_ = in.ReadDouble();
    Kind = in.ReadInt32();
    SiteiTime = in.ReadDouble();
    DelFlag = in.ReadInt32();
    IntervalType = in.ReadInt32();
    Interval = in.ReadInt32();
    MaiType = in.ReadInt32();
    MaiDay = in.ReadInt32();
    MaiHour = in.ReadInt32();
    MaiMin = in.ReadInt32();
    held_ = false;
    TellList();
}

} // namespace pagebell
