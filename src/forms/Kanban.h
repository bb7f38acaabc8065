#pragma once

#include "forms/AppContext.h"

#include <QWidget>

class QTimer;

namespace pagebell {

// The borderless banner that greets a first-time user. Its one timer tick, about a second
// after start, also finds the default browser on every run.
class TfrmKanban final : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKanban(TApp& app);
    ~TfrmKanban() override;

    void FormCreate();
    void Timer1Timer();
    // Stores the default browser's executable, in double quotes, as the resident form's
    // browser path; two quotes alone when no browser is associated with web pages.
    void FindBrowser();

    QTimer* Timer1 = nullptr;
    bool AllowClose = false;
    int OkPressed = 0;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TApp& app_;
};

} // namespace pagebell
