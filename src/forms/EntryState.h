#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace pagebell {

class TUrl;

// The periodic rule 毎週 (MaiType 3), and the names of its weekdays, Sunday first: texts of the
// context "Weekday", shown through WeekdayName.
inline constexpr std::int32_t kWeeklyPeriod = 3;
inline constexpr std::array<const char*, 7> kWeekdayNames = {
    QT_TRANSLATE_NOOP("Weekday", "日"), QT_TRANSLATE_NOOP("Weekday", "月"),
    QT_TRANSLATE_NOOP("Weekday", "火"), QT_TRANSLATE_NOOP("Weekday", "水"),
    QT_TRANSLATE_NOOP("Weekday", "木"), QT_TRANSLATE_NOOP("Weekday", "金"),
    QT_TRANSLATE_NOOP("Weekday", "土")};

// The same names as the weekday tick boxes show them, where seven must share a row: as
// short as a language writes them ("Su", "Mo", ...).
inline constexpr std::array<const char*, 7> kWeekdayBoxNames = {
    QT_TRANSLATE_NOOP("WeekdayBox", "日"), QT_TRANSLATE_NOOP("WeekdayBox", "月"),
    QT_TRANSLATE_NOOP("WeekdayBox", "火"), QT_TRANSLATE_NOOP("WeekdayBox", "水"),
    QT_TRANSLATE_NOOP("WeekdayBox", "木"), QT_TRANSLATE_NOOP("WeekdayBox", "金"),
    QT_TRANSLATE_NOOP("WeekdayBox", "土")};

// The short name of a weekday, 0 for Sunday, in the user's language.
QString WeekdayName(std::size_t day);
QString WeekdayBoxName(std::size_t day);

// What an entry will do, as the editor's list and the tray icon's tip tell it.
enum class EntryState {
    Unscheduled, // no schedule confirmed yet
    Armed,       // opens at its next time
    Done,        // a one-time entry whose time has come: it opened, or it never will
    Off,         // switched off by the user; it keeps its schedule
};

EntryState StateOf(const TUrl& entry, double now);

// "12/18 09:00"; with the year ("2028/12/18 09:00") when the moment is not within the next
// or the last 300 days, where the month and day alone could be read as another year's.
QString ShortDateTime(double moment, double now);

// The entry's state in a few characters: "待ち" while its page waits in the URL list, else its
// next time, "済" or "無効"; empty when it has no schedule yet.
QString EntryStateText(const TUrl& entry, double now, bool waiting = false);

// A weekly rule in words, "毎週 月・木 9:00"; empty for any other schedule and for a weekly one
// without a usable weekday or time.
QString WeeklyRuleText(const TUrl& entry);

} // namespace pagebell
