#pragma once

#include <functional>

class QIcon;
class QMenu;
class QString;

namespace pagebell {

// The icon in the desktop's notification area. The context menu is shown by the tray itself
// on a right click; OnMenuAboutToShow runs just before, so items can be shown or hidden.
class TrayIcon {
public:
    virtual ~TrayIcon() = default;

    // False when the desktop has no notification area at the moment.
    virtual bool IsAvailable() const = 0;
    virtual void Add(const QIcon& icon, const QString& tip, QMenu* menu) = 0;
    virtual void Remove() = 0;
    virtual bool IsShown() const = 0;

    // The user asks for the editor: a double click on an embedded (XEmbed) icon, or the
    // icon's activation (a left click) on a StatusNotifierItem panel, which sends no double
    // clicks.
    std::function<void()> OnDoubleClick;
    std::function<void()> OnMenuAboutToShow;
};

} // namespace pagebell
