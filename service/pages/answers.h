#pragma once

#include "service/text_encoding.h"
#include "service/xml_builder.h"

#include <string_view>

namespace httplib {
struct Response;
}

// How pages answer. XML and text in the charset of the request's language; the failures that the
// service itself defines, written like the agency's error answers so the app shows their code.
namespace svc::answers {

void xml(httplib::Response& response, XmlBuilder& document, Charset charset);
void text(httplib::Response& response, std::string_view body, Charset charset);
// 200 "<error>CODE</error>": a refusal the page defines (a wrong password, days already taken),
// an XML element, so sent as XML.
void errorCode(httplib::Response& response, std::string_view code, Charset charset);
void html(httplib::Response& response, int status, std::string_view title, std::string_view bodyHtml);

// 400 "<error>BadRequest</error>": a field missing, repeated, too long, malformed or out of range.
void badRequest(httplib::Response& response);
// 404 "<error>NotFound</error>": an estate, zone or page that does not exist.
void notFound(httplib::Response& response);
// The same text under another status of the server's own: 405, 408, 413, 431, 503.
void httpError(httplib::Response& response, int status);
// 500 "<error>ServiceError</error>": the database refused a read or write.
void serviceError(httplib::Response& response);

} // namespace svc::answers
