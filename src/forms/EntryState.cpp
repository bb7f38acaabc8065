/*
 * Turns an entry's schedule into short display texts. StateOf decides the state, and
 * EntryStateText words it, using ShortDateTime for an armed entry; WeeklyRuleText reads the weekly
 * fields on its own. The caller passes in the current moment, so one value can serve a whole list.
 */
#include "forms/EntryState.h"

#include "store/DateTime.h"
#include "store/Url.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace pagebell {
namespace {

constexpr double kDaysShownWithoutYear = 300;

QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

} // namespace

// A one-time entry that fired is switched off with its time kept, so a switched-off one-time
// entry whose time has passed reads as done as well: neither will open again.
EntryState StateOf(const TUrl& entry, double now) {
    // Checked before Active, so an entry of an unknown kind never reads as armed.
    if (entry.Kind < 0 || entry.Kind > 2) {
        return EntryState::Unscheduled;
    }
    if (entry.Active() != 0) {
        return EntryState::Armed;
    }
    if (entry.Kind == 0 && !IsLater(entry.GetNextTime(), now)) {
        return EntryState::Done;
    }
    return EntryState::Off;
}

// A day above 6 throws std::out_of_range from at().
QString WeekdayName(std::size_t day) {
    return QCoreApplication::translate("Weekday", kWeekdayNames.at(day));
}

QString WeekdayBoxName(std::size_t day) {
    return QCoreApplication::translate("WeekdayBox", kWeekdayBoxNames.at(day));
}

QString ShortDateTime(double moment, double now) {
    const DateTimeFields at = DecodeDateTime(moment);
    QString text =
        QStringLiteral("%1/%2 %3:%4")
            .arg(TwoDigits(at.month), TwoDigits(at.day), TwoDigits(at.hour), TwoDigits(at.minute));
    // Moments count in days: one 299 days away leaves the year out, one 300 days away shows it.
    // The negated test also shows the year when the difference is not a number.
    if (!(std::fabs(moment - now) < kDaysShownWithoutYear)) {
        text.prepend(QStringLiteral("%1/").arg(at.year));
    }
    return text;
}

QString EntryStateText(const TUrl& entry, double now, bool waiting) {
    if (waiting) {
        return QCoreApplication::translate("EntryState", "待ち");
    }
    switch (StateOf(entry, now)) {
    case EntryState::Armed:
        return ShortDateTime(entry.GetNextTime(), now);
    case EntryState::Done:
        return QCoreApplication::translate("EntryState", "済");
    case EntryState::Off:
        return QCoreApplication::translate("EntryState", "無効");
    case EntryState::Unscheduled:
        break;
    }
    return {};
}

QString WeeklyRuleText(const TUrl& entry) {
    // At least one of the seven day bits must be set; 0 would leave the text without a weekday.
    if (entry.Kind != 2 || entry.MaiType != kWeeklyPeriod || entry.MaiDay < 1 ||
        entry.MaiDay > 127 || entry.MaiHour < 0 || entry.MaiHour > 23 || entry.MaiMin < 0 ||
        entry.MaiMin > 59) {
        return {};
    }
    QStringList days;
    for (int day = 0; day < 7; ++day) {
        // Bit 0 is Sunday: a MaiDay of 18 has bits 1 and 4 set, which gives 月・木.
        if ((entry.MaiDay >> day & 1) != 0) {
            days << WeekdayName(static_cast<std::size_t>(day));
        }
    }
    return QCoreApplication::translate("EntryState", "毎週 %1 %2:%3")
        .arg(days.join(QCoreApplication::translate("EntryState", "・", "between weekday names")),
             QString::number(entry.MaiHour), TwoDigits(entry.MaiMin));
}

} // namespace pagebell
