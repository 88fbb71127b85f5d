/*
 * Fills HTTP responses with XML, plain text, HTML or a short error element, setting status, body
 * and content type together. The XML and text answers encode the body in the same charset that the
 * header names. The error functions all go through error(), so failures share one shape.
 */
#include "service/pages/answers.h"

#include <httplib.h>

#include <string>

namespace svc::answers {
namespace {

std::string contentType(std::string_view type, Charset charset) {
    return std::string{type} + "; charset=" + std::string{charsetName(charset)};
}

// The code is placed in the element unescaped, so it must be plain text without markup characters.
void error(httplib::Response& response, int status, std::string_view code, Charset charset) {
    response.status = status;
    response.set_content(encodeForCharset("<error>" + std::string{code} + "</error>", charset),
                         contentType("application/xml", charset));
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

// The title is escaped in both places, but bodyHtml goes in as it is: callers must escape any data
// they put into it.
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

// Sent with status 200, so the client has to read the element to notice the failure.
void errorCode(httplib::Response& response, std::string_view code, Charset charset) {
    error(response, 200, code, charset);
}

void badRequest(httplib::Response& response) {
    error(response, 400, "BadRequest", Charset::Latin1);
}

void notFound(httplib::Response& response) {
    error(response, 404, "NotFound", Charset::Latin1);
}

void serviceError(httplib::Response& response) {
    error(response, 500, "ServiceError", Charset::Latin1);
}

// The status is kept and only the text is grouped: 413 stays 413 with "BadRequest", 503 stays 503
// with "ServiceError".
void httpError(httplib::Response& response, int status) {
    if (status == 404) {
        notFound(response);
    } else if (status >= 500) {
        error(response, status, "ServiceError", Charset::Latin1);
    } else {
        error(response, status, "BadRequest", Charset::Latin1);
    }
}

} // namespace svc::answers
