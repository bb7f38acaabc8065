#include "shell/Application.h"

#include "shell/Top.h"

#include <QApplication>

namespace pagebell {

Application::Application(Services services) : app_(services) {}

Application::~Application() {
    DestroyForms();
}

void Application::CreateForms() {
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Pagebell"));
    top_ = std::make_unique<TfrmTop>(app_);
    top_->OnClose = [] { QCoreApplication::exit(0); };
}

void Application::DestroyForms() {
    top_.reset();
}

int Application::Run() {
    CreateForms();
    QApplication::exec();
    DestroyForms();
    return 0;
}

} // namespace pagebell
