// Moving one entry's fields between the entry and the editor's controls.
#include "forms/Main.h"

#include "controls/GlimButton.h"
#include "controls/UpDown.h"
#include "forms/EntryState.h"
#include "forms/MainKeyList.h"
#include "forms/MainText.h"
#include "forms/Popup.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/KeyName.h"
#include "store/Url.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace pagebell {
namespace {

// The list box's extent leaves room after the widest key.
constexpr int kScrollMargin = 12;

// The periodic panel, and the schedule panel around it, grow by the weekdays' row.
constexpr int kWeekdayRowHeight = 16;

QString Padded(int value, int width) {
    // Pads with zeros on the left and never cuts: 7 at width 2 gives "07", while 2024 at width 2
    // stays "2024".
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

// Date-times that name no day the date boxes can show: an entry that never had a given time
// holds 0 (1899/12/30), and a damaged file may hold anything.
bool HoldsGivenTime(double dateTime) {
    // Date-times count in days, so adding 1 to 9999/12/31 gives the midnight that ends that day.
    // The upper bound is exclusive and 9999/12/31 23:59 still counts.
    static const double kFirst = *TryEncodeDateTime(1, 1, 1);
    static const double kEnd = *TryEncodeDateTime(9999, 12, 31) + 1;
    return dateTime != 0 && dateTime >= kFirst && dateTime < kEnd; // false for NaN too
}

// The first full hour after `now`: 09:20 and 09:00 alike give 10:00.
double NextFullHour(double now) {
    const DateTimeFields fields = DecodeDateTime(now);
    // Leaving the minutes out cuts the time down to its hour. The hour is then added as a number,
    // not to the hour field, so 23:20 rolls over to 00:00 of the next day.
    const std::optional<double> hour =
        TryEncodeDateTime(fields.year, fields.month, fields.day, fields.hour);
    return hour ? *hour + kOneHour : now;
}

} // namespace

// ShowDateTime and ComposeDateTime match these boxes with their numbers by position, so the order
// year, month, day, hour, minute has to stay the same in all three.
std::array<TfrmMain::BoxAndArrows, 5> TfrmMain::DateBoxes() const {
    return {
        {{edYear, udYear}, {edMonth, udMonth}, {edDay, udDay}, {edHour, udHour}, {edMin, udMin}}};
}

std::array<TfrmMain::BoxAndArrows, 3> TfrmMain::PeriodicBoxes() const {
    return {{{edDay2, udDay2}, {edHour2, udHour2}, {edMin2, udMin2}}};
}

void TfrmMain::ClearEditor() {
    EnsureBuilt();
    edUrl->clear();
    edUrl->setEnabled(false);
    ybOpenURL->setEnabled(false);
    cbDel->setChecked(false);
    cbActive->setChecked(false);
    for (const auto& [box, arrows] : DateBoxes()) {
        arrows->SetPosition(0);
        box->clear();
    }
    Panel2->setEnabled(false);
    edInterval->clear();
    cbType->setCurrentIndex(-1);
    Panel3->setEnabled(false);
    cbType2->setCurrentIndex(-1);
    for (const auto& [box, arrows] : PeriodicBoxes()) {
        arrows->SetPosition(0);
        box->clear();
    }
    for (QCheckBox* day : cbWeekdays) {
        day->setChecked(false);
    }
    Panel4->setEnabled(false);
    Panel1->setEnabled(false);
    FChanged = false;
}

void TfrmMain::LoadEntry(TUrl* entry) {
    if (!entry) {
        ClearEditor();
        return;
    }
    Panel1->setEnabled(true);
    edUrl->setEnabled(true);
    ybOpenURL->setEnabled(true);

    edUrl->setText(FromCp932(entry->Url));
    edInterval->setText(QString::number(entry->Interval));
    cbDel->setChecked(entry->DelFlag == 1);
    // A one-time entry that has opened is not switched off: given a later time, it opens again.
    cbActive->setChecked(StateOf(*entry, app_.services.clock.Now()) != EntryState::Off);
    cbType->setCurrentIndex(entry->IntervalType); // an index outside the items selects none
    cbType2->setCurrentIndex(entry->MaiType);
    const bool weekly = entry->MaiType == kWeeklyPeriod;
    // A weekly rule's day holds its weekdays, no day of the month.
    edDay2->setText(weekly ? QString() : QString::number(entry->MaiDay));
    for (std::size_t day = 0; day < cbWeekdays.size(); ++day) {
        cbWeekdays[day]->setChecked(weekly && (entry->MaiDay >> day & 1) != 0);
    }
    edHour2->setText(QString::number(entry->MaiHour));
    edMin2->setText(QString::number(entry->MaiMin));

    switch (entry->Kind) {
    case 0:
        rbSitei->setChecked(true);
        rbSiteiClick();
        break;
    case 1:
        rbInterval->setChecked(true);
        rbIntervalClick();
        break;
    case 2:
        rbMai->setChecked(true);
        rbMaiClick();
        break;
    default:
        UncheckKinds(); // the sub-panels stay as they were
        break;
    }
    ShowDateTime(HoldsGivenTime(entry->SiteiTime) ? entry->SiteiTime
                                                  : NextFullHour(app_.services.clock.Now()));
    FChanged = false;
}

// Exclusive radio buttons refuse to be unchecked one by one.
void TfrmMain::UncheckKinds() {
    for (QRadioButton* kind : {rbSitei, rbInterval, rbMai}) {
        kind->setAutoExclusive(false);
        kind->setChecked(false);
        // Exclusivity is restored at once, so the next click again leaves just one kind checked.
        kind->setAutoExclusive(true);
    }
}

// A date-time that the boxes cannot hold keeps the entry's given time, so the rest of the
// fields are stored all the same and the entry never ends half-stored.
void TfrmMain::StoreEntry(TUrl* entry) {
    if (!entry) {
        app_.services.dialogs.ShowError(tr("不明のエラー"), tr("確定"));
        return;
    }
    if (const QString url = edUrl->text().trimmed(); url != edUrl->text()) {
        edUrl->setText(url); // the field shows the address as it is stored
    }
    entry->Url = UrlToCp932(edUrl->text());
    entry->DelFlag = cbDel->isChecked() ? 1 : 0;
    entry->Interval = ReadInt(edInterval->text(), 0);
    entry->IntervalType = cbType->currentIndex();
    entry->MaiType = cbType2->currentIndex();
    if (rbSitei->isChecked()) {
        entry->Kind = 0;
    } else if (rbInterval->isChecked()) {
        entry->Kind = 1;
    } else if (rbMai->isChecked()) {
        entry->Kind = 2;
    }
    if (const std::optional<double> given = ComposeDateTime()) {
        entry->SiteiTime = *given;
    }
    entry->MaiDay = WeeklyChosen() ? WeekdayMask() : ReadInt(edDay2->text(), 0);
    entry->MaiHour = ReadInt(edHour2->text(), 0);
    entry->MaiMin = ReadInt(edMin2->text(), 0);
    entry->SetActive(1);
    entry->UpdateNextTime();
    // Switched off, it keeps the time it would open at, for when it is switched on again.
    if (!cbActive->isChecked()) {
        entry->SetActive(0);
    }
}

// Seconds are not shown: 10:20:45 appears as 10:20, and ComposeDateTime reads it back as 10:20:00.
void TfrmMain::ShowDateTime(double dateTime) {
    const DateTimeFields fields = DecodeDateTime(dateTime);
    const std::pair<int, int> parts[] = {
        {fields.year, 4}, {fields.month, 2}, {fields.day, 2}, {fields.hour, 2}, {fields.minute, 2}};
    const auto boxes = DateBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto& [box, arrows] = boxes[i];
        box->setText(Padded(parts[i].first, parts[i].second));
        arrows->SetPosition(parts[i].first);
    }
}

// Gives nothing when any box holds something other than a number or when the five numbers cannot
// be encoded as a date-time. The text of the boxes decides, not the position of the arrows.
std::optional<double> TfrmMain::ComposeDateTime() const {
    int parts[5] = {};
    const auto boxes = DateBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::optional<int> number = ReadDigits(boxes[i].first->text());
        if (!number) {
            return std::nullopt;
        }
        parts[i] = *number;
    }
    return TryEncodeDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], 0);
}

// Turns the given sub-panel on and the other two off in one pass, so at most one kind of schedule
// can be edited at a time.
void TfrmMain::EnableSubPanel(QWidget* panel) {
    for (QWidget* subPanel : {Panel2, Panel3, Panel4}) {
        subPanel->setEnabled(subPanel == panel);
    }
}

bool TfrmMain::WeeklyChosen() const {
    return cbType2->currentIndex() == kWeeklyPeriod;
}

std::int32_t TfrmMain::WeekdayMask() const {
    std::int32_t mask = 0;
    for (std::size_t day = 0; day < cbWeekdays.size(); ++day) {
        if (cbWeekdays[day]->isChecked()) {
            mask |= 1 << day;
        }
    }
    return mask;
}

void TfrmMain::FollowPeriod() {
    const bool weekly = WeeklyChosen();
    const std::initializer_list<QWidget*> dayOfMonthFields = {edDay2, udDay2, lbDay2};
    for (QWidget* dayOfMonth : dayOfMonthFields) {
        dayOfMonth->setVisible(!weekly);
    }
    for (QCheckBox* day : cbWeekdays) {
        day->setVisible(weekly);
    }
    const int grown = weekly ? kWeekdayRowHeight : 0;
    if (const int change = grown - weeklyRowShown_; change != 0) {
        Panel4->resize(Panel4->width(), Panel4->height() + change);
        Panel1->resize(Panel1->width(), Panel1->height() + change);
        weeklyRowShown_ = grown;
    }
}

void TfrmMain::rbSiteiClick() {
    FChanged = true;
    EnableSubPanel(Panel2);
    const double now = app_.services.clock.Now();
    const std::optional<double> given = ComposeDateTime();
    // A readable time that is not past is kept, so switching to another kind and back does not
    // lose what was typed.
    if (!given || *given < now) {
        ShowDateTime(now);
    }
}

void TfrmMain::rbIntervalClick() {
    FChanged = true;
    EnableSubPanel(Panel3);
}

void TfrmMain::rbMaiClick() {
    FChanged = true;
    EnableSubPanel(Panel4);
}

void TfrmMain::edUrlChange() {
    FChanged = true;
}

// Loads the entry of the selected row, after offering to confirm pending edits. The selection has
// already moved by then, and ybKakuBtnClick stores into the selected row, so the loaded row is
// selected again first. With row 2 loaded and row 5 clicked, the selection goes to 2, is
// confirmed, returns to 5 and loads. If confirming fails, it stays on 2 with the edits still in
// the fields.
void TfrmMain::lbUrlListClick() {
    if (FChanged && AsksToConfirmChanges()) {
        const int chosen = lbUrlList->SelectedRow();
        lbUrlList->SelectRow(FLoadedIndex);
        ybKakuBtnClick();
        if (!FConfirmed) {
            return;
        }
        lbUrlList->SelectRow(chosen);
    }
    const int row = lbUrlList->SelectedRow();
    if (row < 0) {
        return;
    }
    // The entry is found by key rather than by row number; a null result makes LoadEntry clear the
    // editor.
    LoadEntry(Urls().GetUrl(lbUrlList->KeyAt(row)));
    FLoadedIndex = row;
}

void TfrmMain::SetScrollWidth() {
    EnsureBuilt();
    lbUrlList->SetScrollExtent(lbUrlList->WidestText(font()) + kScrollMargin);
}

// The rows stand in the list's order, so a row's entry is looked up by its key only when a
// change has moved the two apart.
const TUrl* TfrmMain::EntryAtRow(int row) const {
    if (!app_.frmTop) {
        return nullptr;
    }
    const TUrlList& urls = Urls();
    const std::string key = lbUrlList->KeyAt(row);
    return row < urls.Count() && KeyNamesEqual(urls.KeyAt(row), key) ? urls.UrlAt(row)
                                                                     : urls.GetUrl(key);
}

QString TfrmMain::StateTextAt(int row) const {
    const TUrl* entry = EntryAtRow(row);
    if (!entry) {
        return {};
    }
    const bool waiting = app_.frmPopup && app_.frmPopup->Lists(entry->KeyName);
    return EntryStateText(*entry, app_.services.clock.Now(), waiting);
}

QString TfrmMain::RuleTextAt(int row) const {
    const TUrl* entry = EntryAtRow(row);
    return entry ? WeeklyRuleText(*entry) : QString();
}

QString TfrmMain::RowTipAt(int row) const {
    QStringList lines{lbUrlList->TextAt(row)};
    for (const QString& more : {StateTextAt(row), RuleTextAt(row)}) {
        if (!more.isEmpty()) {
            lines << more;
        }
    }
    return lines.join(u'\n');
}

void TfrmMain::ShowEntryStates() {
    if (built_) {
        lbUrlList->ShowNotes();
    }
}

void TfrmMain::SetKeyList(const TUrlList& urls) {
    EnsureBuilt();
    // One font serves the cache, the rows and later SetScrollWidth, so the widths handed over here
    // need no second measuring while the window's font stays the same.
    const QFont shownIn = font();
    keyTexts_.BeginListing(urls.Count(), shownIn);
    lbUrlList->FillRows(
        urls.Count(),
        [&](int i, TKeyListBox::Row& row) {
            const std::string& stored = urls.KeyAt(i);
            const KeyTextCache::KeyText& known = keyTexts_.TextOf(i, stored);
            row.text = known.text;
            row.width = known.width;
            // Only keys that their text does not give back are kept with their rows.
            if (!known.turnsBack) {
                row.key = stored;
            }
        },
        shownIn);
    lbUrlList->SelectRow(-1);
}

} // namespace pagebell
