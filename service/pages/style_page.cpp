#include "service/pages/answers.h"
#include "service/pages/pages.h"
#include "service/server/service_server.h"

#include <httplib.h>

namespace svc::pages {
namespace {

void answerStyles(PageContext& context, httplib::Response& response) {
    XmlBuilder document{};
    document.open("devices");
    for (const auto& device : context.store.cssDevices()) {
        // An absent platform attribute is not the same as an empty one: the app matches no device
        // on an absent one, so it is left out rather than written empty.
        XmlBuilder::Attributes attributes{{"model", device.model}};
        if (device.platformName) {
            attributes.emplace_back("platformName", *device.platformName);
        }
        if (device.platformVersion) {
            attributes.emplace_back("platformVersion", *device.platformVersion);
        }
        document.open("device", attributes);
        for (const auto& [type, value] : device.overrides) {
            document.leaf("css", "", {{"type", type}, {"value", value}});
        }
        document.close();
    }
    // The request carries no language; the document is plain ASCII in the agency's usual charset.
    answers::xml(response, document, Charset::Latin1);
}

} // namespace

void addStylePage(server::ServiceServer& server, PageContext& context) {
    server.Get("/webservice/mobileCssChange.xml",
               [&context](const httplib::Request&, httplib::Response& response) {
                   answerStyles(context, response);
               });
}

} // namespace svc::pages
