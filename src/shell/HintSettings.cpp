/*
 * Sets up tooltips application-wide: a proxy style supplies the delays, an event filter shows the
 * text with its own display time, and a palette sets the colours. ApplyHintSettings installs all
 * three, and does nothing before a QApplication exists.
 */
#include "shell/HintSettings.h"

#include <QApplication>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace pagebell {
namespace {

class HintStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) {
            return kHintPauseMs;
        }
        if (hint == SH_ToolTip_FallAsleepDelay) {
            return kHintShortPauseMs;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Shows a widget's hint for the full hide pause instead of Qt's length-based few seconds.
class HintDuration final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        // Non-widgets, widgets without a hint and those with ownHint set go on to normal delivery.
        if (!widget || widget->toolTip().isEmpty() || widget->property("ownHint").toBool()) {
            return false;
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, widget->rect(),
                           kHintHidePauseMs);
        // Consumed, or QWidget's own handling would show the text again with the default duration.
        return true;
    }
};

} // namespace

void ApplyHintSettings() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The property marks the application as done, so a second call does not stack another filter.
    if (!app || app->property("pagebellHints").toBool()) {
        return;
    }
    app->setProperty("pagebellHints", true);
    // The application takes ownership of the style.
    app->setStyle(new HintStyle);
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
    app->installEventFilter(new HintDuration(app));
}

} // namespace pagebell
