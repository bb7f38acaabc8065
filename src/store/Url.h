#pragma once

#include "store/Clock.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pagebell {

class ByteReader;
class ByteWriter;
class TUrlList;

// One scheduled address: a key name, the URL, its schedule and when it is next due.
// Texts are CP932 bytes; date-times are days since 1899-12-30 in local time.
// When it is due and whether it is armed go through setters, so that the list it belongs to
// keeps every entry's due time in one array of its own for the dispatcher's walk.
class TUrl {
public:
    explicit TUrl(const Clock& clock) : clock_(&clock) {}
    // A copy belongs to no list; an entry assigned to keeps its list and tells it.
    TUrl(const TUrl& other);
    TUrl& operator=(const TUrl& other);
    ~TUrl() = default;

    // When the entry is next due (its NextTime).
    double GetNextTime() const { return nextTime_; }
    void SetNextTime(double nextTime);
    std::int32_t Active() const { return active_; }
    void SetActive(std::int32_t active);
    // NextTime of an armed entry, +infinity for one that is not armed or waits (below).
    double DueTime() const;
    // The page of an entry that fell due could not be opened: it stays armed at its due time
    // (and is saved so) but is not due again in this run. Any change of its time or state
    // (firing it once it has opened, an edit, a load) lets it go.
    void HoldUntilOpened();
    bool IsHeld() const { return held_; }

    std::string KeyName;
    std::string Url;
    std::int32_t Kind = -1; // -1 none, 0 given time, 1 interval, 2 periodic
    double SiteiTime = 0;   // the given time of kind 0
    std::int32_t DelFlag = 0;
    std::int32_t IntervalType = -1; // 0 days, 1 hours, 2 minutes
    std::int32_t Interval = 0;
    std::int32_t MaiType = -1; // 0 monthly, 1 daily, 2 hourly, 3 weekly
    // The day of the month; for a weekly rule the weekdays, bit 0 Sunday to bit 6 Saturday.
    std::int32_t MaiDay = 0;
    std::int32_t MaiHour = 0;
    std::int32_t MaiMin = 0;
    std::string Setsumei; // description, only from install files; never stored

    // Every field but Setsumei, without recomputing anything.
    void Copy(const TUrl& source);
    // Recomputes NextTime and Active of an armed entry from the clock's now.
    void UpdateNextTime();
    // The same, counted from `moment` instead: an entry that fired is re-armed from the later
    // of the moment it fired and the time it was due.
    void UpdateNextTimeFrom(double moment);
    double CalcNextTime(double now) const;
    double CalcMaiTime() const;
    double CalcMaiTime(double now) const;
    // Fits day to the month (February by the Gregorian leap-year rule, 31 -> 30 in short
    // months) and rolls month 13 into January of the next year. False for months outside 1..13.
    static bool AdjustDay(std::int32_t& year, std::int32_t& month, std::int32_t& day);

    void SaveToStream(ByteWriter& out) const;
    void LoadFromStream(ByteReader& in);

private:
    friend class TUrlList;
    void TellList() const;

    double nextTime_ = 0;
    std::int32_t active_ = 0;
    bool held_ = false;
    const Clock* clock_;
    TUrlList* list_ = nullptr; // the list that holds this entry, at index_
    std::size_t index_ = 0;
};

// One item of a key list, as handed to a list box: the key name and the entry it names.
struct TKeyItem {
    std::string KeyName;
    TUrl* Url = nullptr;
};
using TKeyList = std::vector<TKeyItem>;

// Entries by key name, in the order they were added. The list owns its entries. Key names
// match ignoring letter case; the first match wins.
class TUrlList {
public:
    static constexpr std::int32_t kDefaultFileVersion = 50;

    explicit TUrlList(const Clock& clock) : clock_(&clock) {}
    TUrlList(const TUrlList&) = delete;
    TUrlList& operator=(const TUrlList&) = delete;

    std::int32_t FileVersion = kDefaultFileVersion;

    TUrl* AddKey(std::string_view keyName);
    TUrl* GetUrl(std::string_view keyName) const;
    void DelUrl(std::string_view keyName);
    std::int32_t ChangeKey(std::string_view oldKey, std::string_view newKey);
    void GetKeyList(TKeyList& destination) const;
    void FreeUrls();

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& KeyAt(int index) const {
        return items_.at(static_cast<std::size_t>(index)).url->KeyName;
    }
    TUrl* UrlAt(int index) const { return items_.at(static_cast<std::size_t>(index)).url.get(); }
    // Each entry's DueTime, in the list's order: a walk over them reads memory in order.
    const std::vector<double>& DueTimes() const { return dueTimes_; }

    void SaveUrls(ByteWriter& out) const;
    // Appends the records read; entries read before a fault stay, and StoreError is thrown.
    void LoadUrls(ByteReader& in);
    void SaveUrlFile(const std::filesystem::path& path) const;
    // An install file (extension .sch in any letter case) goes to LoadSch, anything else is
    // read as an entry file.
    void LoadUrlFile(const std::filesystem::path& path);
    // Appends one entry a line of an install file, inactive, in the lines' order. A line with
    // fewer than six fields is a StoreError naming `source` and the line; nothing is added then.
    void LoadSch(const std::vector<std::string>& lines, std::string_view source = {});

    const Clock& GetClock() const { return *clock_; }

private:
    // An entry read from url.dat lives in a block of the list's that holds the whole file's
    // entries side by side; any other entry has an allocation of its own.
    struct EntryDeleter {
        EntryDeleter() noexcept : inBlock(false) {}
        explicit EntryDeleter(bool block) noexcept : inBlock(block) {}
        bool inBlock;
        void operator()(TUrl* url) const {
            if (inBlock) {
                url->~TUrl();
            } else {
                delete url;
            }
        }
    };
    // An entry's key is its KeyName: the list changes both together (AddKey, ChangeKey).
    struct Item {
        std::unique_ptr<TUrl, EntryDeleter> url;
    };
    friend class TUrl;
    int IndexOf(std::string_view keyName) const;
    void Append(std::unique_ptr<TUrl> url);
    void Adopt(std::unique_ptr<TUrl, EntryDeleter> url);

    const Clock* clock_;
    // Declared before the items, so that the entries end before the blocks that hold them.
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::vector<Item> items_;
    std::vector<double> dueTimes_; // the entries' DueTime, item by item
};

} // namespace pagebell
