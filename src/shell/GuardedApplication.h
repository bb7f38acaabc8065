#pragma once

#include <QApplication>

#include <functional>

namespace pagebell {

// An exception that escapes an event handler is shown to the user, and the program goes on.
class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;

    std::function<void(const QString&)> ShowException;
};

} // namespace pagebell
