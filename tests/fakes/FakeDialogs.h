#pragma once

#include "platform/Dialogs.h"

#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace pagebell::test {

// Records every box and answers from a script; an unscripted question is answered No and an
// unscripted input box gives back its initial text (as キャンセル would).
class FakeDialogs final : public Dialogs {
public:
    struct Shown {
        QString text;
        QString caption;
        MessageIcon icon;
        MessageButtons buttons;
        // Set for a box that did not wait for its answer.
        std::optional<NoticeKind> notice;
    };
    struct Asked {
        QString caption;
        QString prompt;
        QString initial;
    };

    MessageAnswer MessageBox(const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons) override {
        shown.push_back({text, caption, icon, buttons, std::nullopt});
        if (onMessage) {
            onMessage(shown.back());
        }
        if (buttons == MessageButtons::Ok) {
            return MessageAnswer::Ok;
        }
        if (answers.empty()) {
            return MessageAnswer::No;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QString InputBox(const QString& caption, const QString& prompt,
                     const QString& initial) override {
        asked.push_back({caption, prompt, initial});
        if (inputs.empty()) {
            return initial;
        }
        const QString typed = inputs.front();
        inputs.pop_front();
        return typed;
    }

    // Recorded with the other boxes; `notices` holds the text each kind's box shows now.
    void Notify(NoticeKind kind, const QString& text, const QString& caption) override {
        shown.push_back({text, caption, MessageIcon::Error, MessageButtons::Ok, kind});
        notices[kind] = text;
    }

    std::deque<MessageAnswer> answers;
    std::map<NoticeKind, QString> notices;
    std::deque<QString> inputs;
    std::vector<Shown> shown;
    std::vector<Asked> asked;
    std::function<void(const Shown&)> onMessage;
};

} // namespace pagebell::test
