/*
 * Starts the program on fakes and drives its editor window: free helpers send mouse and key events
 * straight to a widget, while the fixture fills the key list and reads results back. SetUp makes
 * sure that the context's frmMain points to an editor, and the other helpers reach the window
 * through that pointer. Entries are added to the resident form's list, whereas SavedKeys loads
 * url.dat into a separate list, so it sees what was saved rather than what is in memory.
 */
#pragma once

#include "controls/UpDown.h"
#include "forms/Main.h"
#include "forms/MainKeyList.h"
#include "platform/TextCodec.h"
#include "shell/AppFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace pagebell::test {

inline std::string Cp932(const QString& text) {
    return ToCp932(text).bytes.value();
}

inline double At(const char* dateTime) {
    return StrToDateTime(dateTime).value();
}

// Qt counts the button that a press has just pushed among the held ones, but no longer the one
// that a release has let go, hence the two values of held.
inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

inline void Click(QWidget& widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonPress, at);
    SendMouse(widget, QEvent::MouseButtonRelease, at);
}

// Both events go to the same widget, even when the press moves the focus elsewhere, as Tab does.
inline void PressKey(QWidget& widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// The whole program on fake services with its editor, which the resident form opens.
class EditorFixture : public testing::Test, public AppFixture {
protected:
    static constexpr const char* kBrowser = "\"/opt/browser/bin/browser\"";

    void SetUp() override {
        // An existing url.dat: not a first run, so no welcome banner joins in.
        TUrlList(clock).SaveUrlFile(UrlDat());
        Start();
        Top().SetBrowserPath(kBrowser);
        if (!app->Context().frmMain) {
            ownEditor = std::make_unique<TfrmMain>(app->Context());
        }
    }
    void TearDown() override {
        // The editor was built on the application's context and takes itself out of it when
        // destroyed, so it must go before Stop.
        ownEditor.reset();
        Stop();
    }

    TfrmMain& Editor() { return *app->Context().frmMain; }
    TUrlList& Urls() { return Top().Urls(); }

    TUrl& AddEntry(const QString& key, const char* url) {
        TUrl& entry = *Urls().AddKey(Cp932(key));
        entry.Url = url;
        return entry;
    }
    // Kind selects the fields that carry the schedule: 0 goes with SiteiTime, 1 with Interval and
    // IntervalType, 2 with the Mai fields.
    TUrl& AddGivenTime(const QString& key, const char* url, const char* when) {
        TUrl& entry = AddEntry(key, url);
        entry.Kind = 0;
        entry.SiteiTime = At(when);
        return entry;
    }
    TUrl& AddInterval(const QString& key, const char* url, int interval, int unit) {
        TUrl& entry = AddEntry(key, url);
        entry.Kind = 1;
        entry.Interval = interval;
        entry.IntervalType = unit;
        return entry;
    }
    TUrl& AddPeriodic(const QString& key, const char* url, int period, int day, int hour,
                      int minute) {
        TUrl& entry = AddEntry(key, url);
        entry.Kind = 2;
        entry.MaiType = period;
        entry.MaiDay = day;
        entry.MaiHour = hour;
        entry.MaiMin = minute;
        return entry;
    }

    // The user opens the editor from the tray.
    void OpenEditor() { Top().OpenEditor(); }

    // The user clicks the row of the key list.
    void ClickRow(int row) {
        TKeyListBox& list = *Editor().lbUrlList;
        // Item views put off their layout, so it is forced here before the row's rectangle is
        // read. The click goes to the viewport, whose coordinates the rectangle uses.
        list.doItemsLayout();
        const QPoint center = list.RowRect(row).center();
        Click(*list.viewport(), center);
    }

    int SelectedRow() { return Editor().lbUrlList->SelectedRow(); }

    QStringList Keys() {
        QStringList keys;
        for (int i = 0; i < Editor().lbUrlList->count(); ++i) {
            keys << Editor().lbUrlList->TextAt(i);
        }
        return keys;
    }

    std::vector<std::string> SavedKeys() {
        TUrlList saved(clock);
        saved.LoadUrlFile(UrlDat());
        std::vector<std::string> keys;
        for (int i = 0; i < saved.Count(); ++i) {
            keys.push_back(saved.KeyAt(i));
        }
        return keys;
    }

    std::unique_ptr<TfrmMain> ownEditor;
};

} // namespace pagebell::test
