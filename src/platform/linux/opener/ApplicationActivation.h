#pragma once

#include "platform/linux/opener/Outcome.h"

#include <gio/gio.h>

#include <optional>
#include <string>

namespace pagebell::opener {

// The bus name of an application that asks to be started through D-Bus activation
// (DBusActivatable=true): its desktop entry's name without ".desktop". None for another
// handler, or when that name is no bus name.
std::optional<std::string> ActivatableName(GAppInfo* handler);

// Hands the address to the application through org.freedesktop.Application on the session
// bus, which starts the application when it is not running. It opened only when the
// application replied within kActivationTimeoutMs; an error, no service of that name or no
// reply is a failure.
Outcome OpenThroughBus(GDBusConnection* bus, const std::string& name, const std::string& address);

} // namespace pagebell::opener
