#include "shell/Application.h"

#include "forms/Install.h"
#include "forms/Kanban.h"
#include "forms/Main.h"
#include "forms/Popup.h"
#include "platform/Dialogs.h"
#include "shell/Top.h"

#include <QApplication>

#include <initializer_list>

namespace pagebell {

Application::Application(Services services) : app_(services) {}

Application::~Application() {
    DestroyForms();
}

namespace {

// A form that cannot be made is reported like any other error, and start-up goes on.
template <typename Form, typename... Options>
void Make(std::unique_ptr<Form>& form, TApp& app, Options... options) {
    try {
        form = std::make_unique<Form>(app, options...);
    } catch (const std::exception& error) {
        app.services.dialogs.ShowError(QString::fromStdString(error.what()),
                                       QString::fromUtf8(kApplicationTitle));
    }
}

} // namespace

void Application::CreateForms(Controls controls) {
    Make(top_, app_);
    if (!top_) {
        return;
    }
    top_->OnClose = [] { QCoreApplication::exit(0); };
    Make(main_, app_, controls);
    Make(popup_, app_, controls);
    Make(install_, app_, controls);
    Make(kanban_, app_);
    // Each window of the program is given the icon itself. An icon for the whole application
    // would go to the tray icon's own window too, which would then draw every size of it and
    // send them all to the display, for nothing.
    const QIcon icon = top_->TrayIconImage();
    for (QWidget* form : std::initializer_list<QWidget*>{main_.get(), popup_.get(), install_.get(),
                                                         kanban_.get()}) {
        if (form) {
            form->setWindowIcon(icon);
        }
    }
    top_->FollowPopupList();
    top_->RestoreWaitingPages();
    // Panels may read the menu without opening it.
    top_->UpdateEventInfoItem();
    formsReady_ = true;
    if (editorRequested_) {
        editorRequested_ = false;
        top_->TrayDoubleClick();
    }
}

void Application::RequestEnd() {
    endRequested_ = true;
    // A box waiting for an answer, at start-up say, would hold the end up.
    for (int tries = 0; tries < 8; ++tries) {
        QWidget* waiting = QApplication::activeModalWidget();
        if (!waiting) {
            break;
        }
        waiting->close();
    }
    if (formsReady_ && top_) {
        top_->EndSession();
    }
}

void Application::ShowEditorOnRequest() {
    if (formsReady_ && top_) {
        top_->TrayDoubleClick();
    } else {
        editorRequested_ = true;
    }
}

void Application::DestroyForms() {
    formsReady_ = false;
    kanban_.reset();
    install_.reset();
    popup_.reset();
    main_.reset();
    top_.reset();
}

int Application::Run() {
    CreateForms();
    const bool running = top_ != nullptr;
    if (running && !endRequested_) {
        QApplication::exec();
    }
    DestroyForms();
    return running ? 0 : 1;
}

} // namespace pagebell
