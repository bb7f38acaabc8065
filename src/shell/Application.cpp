#include "shell/Application.h"

#include "forms/Install.h"
#include "forms/Kanban.h"
#include "forms/Main.h"
#include "forms/Popup.h"
#include "shell/Top.h"

#include <QApplication>

namespace pagebell {

Application::Application(Services services) : app_(services) {}

Application::~Application() {
    DestroyForms();
}

void Application::CreateForms() {
    top_ = std::make_unique<TfrmTop>(app_);
    top_->OnClose = [] { QCoreApplication::exit(0); };
    main_ = std::make_unique<TfrmMain>(app_);
    popup_ = std::make_unique<TfrmPopup>(app_);
    install_ = std::make_unique<TfrmInstall>(app_);
    kanban_ = std::make_unique<TfrmKanban>(app_);
}

void Application::DestroyForms() {
    kanban_.reset();
    install_.reset();
    popup_.reset();
    main_.reset();
    top_.reset();
}

int Application::Run() {
    CreateForms();
    QApplication::exec();
    DestroyForms();
    return 0;
}

} // namespace pagebell
