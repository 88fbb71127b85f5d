#include "service/pages/answers.h"

#include <httplib.h>

#include <string>

namespace svc::answers {
namespace {

std::string contentType(std::string_view type, Charset charset) {
    return std::string{type} + "; charset=" + std::string{charsetName(charset)};
}

void error(httplib::Response& response, int status, std::string_view code) {
    response.status = status;
    response.set_content("<error>" + std::string{code} + "</error>", "text/plain; charset=ISO-8859-1");
}

} // namespace

void xml(httplib::Response& response, XmlBuilder& document, Charset charset) {
    response.status = 200;
    response.set_content(document.document(charset), contentType("text/xml", charset));
}

void text(httplib::Response& response, std::string_view body, Charset charset) {
    response.status = 200;
    response.set_content(encodeForCharset(body, charset), contentType("text/plain", charset));
}

void html(httplib::Response& response, int status, std::string_view title, std::string_view bodyHtml) {
    std::string page{"<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>"};
    page += escapeHtml(title);
    page += "</title><style>body{font-family:sans-serif;margin:2em;color:#333366}h1{color:#C4532F}"
            "td{padding:2px 12px 2px 0}</style></head><body><h1>";
    page += escapeHtml(title);
    page += "</h1>\n";
    page += bodyHtml;
    page += "\n</body></html>\n";
    response.status = status;
    response.set_content(page, "text/html; charset=UTF-8");
}

void badRequest(httplib::Response& response) {
    error(response, 400, "BadRequest");
}

void notFound(httplib::Response& response) {
    error(response, 404, "NotFound");
}

void serviceError(httplib::Response& response) {
    error(response, 500, "ServiceError");
}

} // namespace svc::answers
