#pragma once

#include "service/pages/page_context.h"

namespace httplib {
class Server;
}

// One function per page: each adds its routes to the server. The handlers keep a reference to
// the context, which outlives the server.
namespace svc::pages {

void addRootPage(httplib::Server& server, PageContext& context);
void addStylePage(httplib::Server& server, PageContext& context);
void addLabelPage(httplib::Server& server, PageContext& context);
void addEstateListPage(httplib::Server& server, PageContext& context);
void addEstateDetailPage(httplib::Server& server, PageContext& context);
void addLoginPage(httplib::Server& server, PageContext& context);
void addReservationPage(httplib::Server& server, PageContext& context);
void addContactPage(httplib::Server& server, PageContext& context);
void addMediaPages(httplib::Server& server, PageContext& context);
void addReservationAreaPage(httplib::Server& server, PageContext& context);
void addPasswordResetPage(httplib::Server& server, PageContext& context);

} // namespace svc::pages
