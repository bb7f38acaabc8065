#include "platform/linux/XdgAssociations.h"

#include "platform/linux/GioLibrary.h"

namespace pagebell {

std::filesystem::path XdgAssociations::FindWebBrowser() const {
    const GioLibrary* gio = GioLibrary::Get();
    if (!gio) {
        return {};
    }
    for (const char* type : {"x-scheme-handler/https", "x-scheme-handler/http", "text/html"}) {
        GAppInfo* handler = gio->appInfoGetDefaultForType(type, TRUE);
        if (!handler) {
            continue;
        }
        std::filesystem::path entry;
        auto* instance = reinterpret_cast<GTypeInstance*>(handler);
        if (gio->typeCheckInstanceIsA(instance, gio->desktopAppInfoGetType())) {
            if (const char* file =
                    gio->desktopAppInfoGetFilename(reinterpret_cast<GDesktopAppInfo*>(handler))) {
                entry = file;
            }
        }
        gio->objectUnref(handler);
        if (!entry.empty()) {
            return entry;
        }
    }
    return {};
}

} // namespace pagebell
