#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QWidget;

namespace pagebell {

// Holds the user's input to one window back while the program changes what the window shows:
// keys, clicks and wheel turns meant for it wait, and reach it in their order when the hold
// ends. Unlike disabling the window, the hold leaves the keyboard focus, the cursor and the
// selection where they were, and loses no keystroke.
class InputHold final : public QObject {
    Q_OBJECT

public:
    explicit InputHold(QObject* parent = nullptr);
    ~InputHold() override;

    // Nothing happens when a hold is on already or the window is hidden.
    void Begin(QWidget* window);
    // Delivers what waited, in the order it came.
    void End();
    bool IsOn() const { return window_ != nullptr; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool MeantForWindow(QObject* receiver) const;

    QPointer<QWidget> window_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

} // namespace pagebell
