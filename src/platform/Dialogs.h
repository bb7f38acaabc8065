#pragma once

#include <QString>

class QWidget;

namespace pagebell {

enum class MessageIcon { Error, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };
// What the program tells without waiting for an answer; each kind has one box at most.
enum class NoticeKind { SaveFailed, LaunchFailed, EntryStopped, DataFolderChosen };

// The program's modal boxes. Forms ask through this service so tests can answer for the user.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual MessageAnswer MessageBox(const QString& text, const QString& caption, MessageIcon icon,
                                     MessageButtons buttons) = 0;

    // A one-line input box with "OK" and "キャンセル" holding at most 255 characters. After
    // キャンセル or closing, the initial text comes back unchanged.
    virtual QString InputBox(const QString& caption, const QString& prompt,
                             const QString& initial) = 0;

    // An error box that does not wait: the program, its timers included, goes on while it is
    // up. While a box of the same kind is still up, it takes the new text instead of a second.
    virtual void Notify(NoticeKind kind, const QString& text, const QString& caption) = 0;

    void ShowError(const QString& text, const QString& caption) {
        MessageBox(text, caption, MessageIcon::Error, MessageButtons::Ok);
    }
    bool AskYesNo(const QString& text, const QString& caption) {
        return MessageBox(text, caption, MessageIcon::Information, MessageButtons::YesNo) ==
               MessageAnswer::Yes;
    }
};

} // namespace pagebell
