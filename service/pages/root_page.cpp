#include "service/pages/answers.h"
#include "service/pages/pages.h"
#include "service/server/service_server.h"

#include <httplib.h>

namespace svc::pages {

// The app's connectivity check asks for the base address and only needs an answer; a person who
// opens it in a browser sees what the service offers.
void addRootPage(server::ServiceServer& server, PageContext& /*context*/) {
    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        answers::html(response, 200, "Soggiorno demo agency service",
                      "<p>This service answers the Soggiorno app with invented estates in Rome.</p>\n"
                      "<ul><li>POST /webservice/contLabelXml.aspx</li>"
                      "<li>GET /webservice/mobileCssChange.xml</li>"
                      "<li>POST /webservice/rnt_estateListSearch.aspx</li>"
                      "<li>POST /webservice/rnt_estateDettXml.aspx</li>"
                      "<li>POST /webservice/authClientLoginXml.aspx</li>"
                      "<li>POST /webservice/rnt_reservationNewXml.aspx</li>"
                      "<li>POST /webservice/util_mailContactXml.aspx</li>"
                      "<li>GET /cache/&lt;W&gt;x&lt;H&gt;/photo_NN.jpg</li>"
                      "<li>GET /reservationarea/?code=...</li></ul>");
    });
}

} // namespace svc::pages
