#pragma once

#include "forms/Install.h"

#include <QTimer>

#include <functional>

namespace pagebell::test {

// Runs `act` once the install dialog has come up modally, as the user would act in it, and
// closes the dialog afterwards if `act` left it open, so a failing check never hangs the test.
class WhileInstallShown {
public:
    WhileInstallShown(TfrmInstall& dialog, std::function<void(TfrmInstall&)> act)
        : dialog_(dialog), act_(std::move(act)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (!dialog_.isVisible()) {
                return;
            }
            poll_.stop();
            ++shown;
            act_(dialog_);
            if (dialog_.isVisible()) {
                dialog_.reject();
            }
        });
        poll_.start(0);
    }
    int shown = 0;

private:
    TfrmInstall& dialog_;
    std::function<void(TfrmInstall&)> act_;
    QTimer poll_;
};

} // namespace pagebell::test
