#pragma once

#include <QString>

class QWidget;

namespace pagebell {

enum class MessageIcon { Error, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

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

    void ShowError(const QString& text, const QString& caption) {
        MessageBox(text, caption, MessageIcon::Error, MessageButtons::Ok);
    }
    bool AskYesNo(const QString& text, const QString& caption) {
        return MessageBox(text, caption, MessageIcon::Information, MessageButtons::YesNo) ==
               MessageAnswer::Yes;
    }
};

} // namespace pagebell
