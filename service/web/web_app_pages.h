#pragma once

#include "service/service_settings.h"

#include <string>

namespace svc::server {
class ServiceServer;
}

namespace svc::web {

// The web build at /app/ (settings.webDir) and the flow files at /app/scripts/NAME
// (settings.scriptsDir), on the agency pages' own origin. Adds nothing when neither is set.
// False, with the reason in error, when the build's folder cannot be read. Registered on the
// service's own server, so another method on these paths is answered 405 like on every page.
bool addWebAppPages(server::ServiceServer& server, const ServiceSettings& settings, std::string& error);

} // namespace svc::web
