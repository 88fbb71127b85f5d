#pragma once

#include "service/service_settings.h"

#include <string>

namespace httplib {
class Server;
}

namespace svc::web {

// The web build at /app/ (settings.webDir) and the flow files at /app/scripts/NAME
// (settings.scriptsDir), on the agency pages' own origin. Adds nothing when neither is set.
// False, with the reason in error, when the build's folder cannot be read.
bool addWebAppPages(httplib::Server& server, const ServiceSettings& settings, std::string& error);

} // namespace svc::web
