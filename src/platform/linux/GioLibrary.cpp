/*
 * Loads GIO at run time and fills a table of its functions. Get runs Open on its first call and
 * keeps the outcome, null included, so a failed load is not tried again.
 */
#include "platform/linux/GioLibrary.h"

#include <dlfcn.h>

namespace pagebell {
namespace {

// The cast follows the type of `into`, so each name must be paired with its own member.
template <typename Function> bool Find(void* library, const char* name, Function& into) {
    into = reinterpret_cast<Function>(::dlsym(library, name));
    return into != nullptr;
}

const GioLibrary* Open() {
    // Never closed: GIO keeps threads and type registrations for the rest of the run.
    void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        return nullptr;
    }
    static GioLibrary gio;
    // The first missing symbol ends the chain and gives null, so callers never get a half-filled
    // table.
    const bool complete =
        Find(library, "g_app_info_get_default_for_type", gio.appInfoGetDefaultForType) &&
        Find(library, "g_app_info_launch_uris", gio.appInfoLaunchUris) &&
        Find(library, "g_desktop_app_info_get_type", gio.desktopAppInfoGetType) &&
        Find(library, "g_desktop_app_info_get_filename", gio.desktopAppInfoGetFilename) &&
        Find(library, "g_desktop_app_info_new_from_filename", gio.desktopAppInfoNewFromFilename) &&
        Find(library, "g_object_unref", gio.objectUnref) &&
        Find(library, "g_type_check_instance_is_a", gio.typeCheckInstanceIsA);
    return complete ? &gio : nullptr;
}

} // namespace

const GioLibrary* GioLibrary::Get() {
    static const GioLibrary* const opened = Open();
    return opened;
}

} // namespace pagebell
