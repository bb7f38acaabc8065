#pragma once

// GIO names a struct member after Qt's "signals" keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace pagebell {

// The few GIO calls of the browser's lookup and launch. GIO, with the half-dozen libraries
// it brings, is opened when one of them is first needed rather than at every start.
struct GioLibrary {
    decltype(&g_app_info_get_default_for_type) appInfoGetDefaultForType;
    decltype(&g_app_info_launch_uris) appInfoLaunchUris;
    decltype(&g_desktop_app_info_get_type) desktopAppInfoGetType;
    decltype(&g_desktop_app_info_get_filename) desktopAppInfoGetFilename;
    decltype(&g_desktop_app_info_new_from_filename) desktopAppInfoNewFromFilename;
    decltype(&g_object_unref) objectUnref;
    decltype(&g_type_check_instance_is_a) typeCheckInstanceIsA;

    // Null when GIO is not installed; then no handler is known and none can be started.
    static const GioLibrary* Get();
};

} // namespace pagebell
