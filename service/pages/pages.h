#pragma once

#include "service/pages/page_context.h"

namespace svc::server {
class ServiceServer;
}

// One function per page: each adds its routes to the server. The handlers keep a reference to
// the context, which outlives the server.
namespace svc::pages {

void addRootPage(server::ServiceServer& server, PageContext& context);
void addStylePage(server::ServiceServer& server, PageContext& context);
void addLabelPage(server::ServiceServer& server, PageContext& context);
void addEstateListPage(server::ServiceServer& server, PageContext& context);
void addEstateDetailPage(server::ServiceServer& server, PageContext& context);
void addLoginPage(server::ServiceServer& server, PageContext& context);
void addReservationPage(server::ServiceServer& server, PageContext& context);
void addContactPage(server::ServiceServer& server, PageContext& context);
void addMediaPages(server::ServiceServer& server, PageContext& context);
void addReservationAreaPage(server::ServiceServer& server, PageContext& context);
void addPasswordResetPage(server::ServiceServer& server, PageContext& context);

} // namespace svc::pages
