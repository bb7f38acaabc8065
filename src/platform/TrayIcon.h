#pragma once

#include <QRect>

#include <functional>

class QIcon;
class QMenu;
class QString;

namespace pagebell {

// The icon in the desktop's notification area. The context menu is shown by the tray itself
// on a right click; OnMenuAboutToShow runs just before, so items can be shown or hidden.
class TrayIcon {
public:
    // Windows' notification area shows no more of a tip than this many UTF-16 units; the
    // program keeps to it everywhere, so a tip reads the same on either system.
    static constexpr int kTipLimit = 63;

    virtual ~TrayIcon() = default;

    // False when the desktop has no notification area at the moment.
    virtual bool IsAvailable() const = 0;
    virtual void Add(const QIcon& icon, const QString& tip, QMenu* menu) = 0;
    virtual void Remove() = 0;
    virtual bool IsShown() const = 0;
    // Replaces the tip of an icon that is there; Add brings its own.
    virtual void SetTip(const QString& tip) = 0;
    // Where the icon is on the screen; empty where the notification area does not say (a
    // StatusNotifierItem panel draws the icon itself) or there is no icon.
    virtual QRect Geometry() const { return {}; }

    // The user asks for the editor: a double click on an embedded (XEmbed) icon, or the
    // icon's activation (a left click) on a StatusNotifierItem panel, which sends no double
    // clicks.
    std::function<void()> OnDoubleClick;
    std::function<void()> OnMenuAboutToShow;
};

} // namespace pagebell
