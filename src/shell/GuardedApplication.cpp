/*
 * Wraps Qt's event delivery so that exceptions end here and go to the ShowException callback as
 * text.
 */
#include "shell/GuardedApplication.h"

#include <QCoreApplication>

#include <exception>

namespace pagebell {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // Calling an empty std::function would itself throw, out of this handler.
        if (ShowException) {
            ShowException(QString::fromStdString(error.what()));
        }
    } catch (...) {
        if (ShowException) {
            ShowException(
                QCoreApplication::translate("GuardedApplication", "不明なエラーが発生しました。"));
        }
    }
    return false;
}

} // namespace pagebell
