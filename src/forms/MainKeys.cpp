// The editor by keyboard: Enter in a field confirms the entry, Escape minimises the window.
#include "forms/Main.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

namespace pagebell {
namespace {

// Runs the command when Enter goes down in one of the watched fields. A drop-down list that
// is open takes the key in its own window, so Enter there only picks the item.
class EnterConfirms final : public QObject {
public:
    EnterConfirms(QObject* parent, std::function<void()> confirm)
        : QObject(parent), confirm_(std::move(confirm)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        confirm_();
        return true;
    }

private:
    std::function<void()> confirm_;
};

} // namespace

void TfrmMain::BindKeys() {
    auto* enter = new EnterConfirms(this, [this] { ybKakuBtnClick(); });
    edUrl->installEventFilter(enter);
    for (QWidget* field : Panel1->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
            qobject_cast<QAbstractButton*>(field)) {
            field->installEventFilter(enter);
        }
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { ybEndBtnClick(); });
}

} // namespace pagebell
