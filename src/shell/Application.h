#pragma once

#include "forms/AppContext.h"

#include <memory>

namespace pagebell {

class TfrmTop;
class TfrmMain;
class TfrmPopup;
class TfrmInstall;
class TfrmKanban;

// Creates the forms in their fixed order, runs the event loop until the resident form
// closes, and destroys the forms in reverse order.
class Application {
public:
    explicit Application(Services services);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The editor, the popup and the install dialog make their controls as `controls` says.
    void CreateForms(Controls controls = Controls::WhenFirstNeeded);
    void DestroyForms();
    // Another start of the program asks for the editor: shown at once, or as soon as the
    // forms exist when it comes while they are being made.
    void ShowEditorOnRequest();
    // The session ends or the program is asked to stop: the program closes, saving its list,
    // also when the request comes while the forms are still being made.
    void RequestEnd();
    // CreateForms, the event loop, DestroyForms. Returns the program's exit code.
    int Run();

    TApp& Context() { return app_; }
    TfrmTop* Top() const { return top_.get(); }

private:
    TApp app_;
    std::unique_ptr<TfrmTop> top_;
    std::unique_ptr<TfrmMain> main_;
    std::unique_ptr<TfrmPopup> popup_;
    std::unique_ptr<TfrmInstall> install_;
    std::unique_ptr<TfrmKanban> kanban_;
    bool formsReady_ = false;
    bool editorRequested_ = false;
    bool endRequested_ = false;
};

} // namespace pagebell
