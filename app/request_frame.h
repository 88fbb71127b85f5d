#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/http_client.h"

namespace app {

struct FormField {
    std::string name, value;
};

struct FrameSettings {
    std::string requestHost; // scheme + host [+ :port], no trailing '/'
};

// What a page does at the agency. A page that changes something (a reservation, a contact request, a
// password-recovery mail, a login, which the agency counts against the account) reaches the service at most
// once per send: nothing below may repeat it. Pages that only read (labels, styles, lists, estates) share
// kept-alive connections, and one dropped before any answer is sent once more.
enum class PageEffect { Reads, Changes };

// The media type of every form body.
inline constexpr std::string_view formContentType = "application/x-www-form-urlencoded";

// The host part of an address ("host" or "host:port"), as the Host header carries it.
std::string hostOf(const std::string& requestHost);

// The six headers every service request carries; Host = host of requestHost, with ":port" when
// requestHost names a port.
std::vector<eng::HttpHeader> frameHeaders(const std::string& requestHost);

// requestHost + "/webservice/" + page + "?t=" + now (whole seconds). page is the page's name
// ("contLabelXml.aspx"); its full path ("/webservice/contLabelXml.aspx") is accepted as well.
std::string frameUrl(const std::string& requestHost, std::string_view page, std::time_t now);

// "formpost=true&mobilexml=true" followed by the page's fields in order, each "&name=value" with the
// value percent-encoded.
std::string frameBody(const std::vector<FormField>& pageFields);

// The whole request as the frame builds it: POST with the form body and its media type, or for "GET"
// (any case) a GET with no body. Only the frame headers are added.
eng::HttpRequest frameRequest(const std::string& requestHost, std::string_view page, std::string_view method,
                              PageEffect effect, const std::vector<FormField>& pageFields, std::time_t now);

// Sends a POST (or a GET with no body when method is "GET") through the frame. Never writes the body
// anywhere: it may hold a password.
eng::HttpRequestRef sendFrameRequest(eng::HttpClient& http, const std::string& requestHost,
                                     std::string_view page, std::string_view method, PageEffect effect,
                                     const std::vector<FormField>& pageFields, eng::HttpCompletion done,
                                     std::weak_ptr<const void> owner = {});
// The same, owned by a screen's scope: the completion never runs once the screen is left (a page that only
// reads is cancelled then; one that changes something goes on at the agency and completes into nothing).
eng::HttpRequestRef sendFrameRequest(eng::HttpClient& http, const std::string& requestHost,
                                     std::string_view page, std::string_view method, PageEffect effect,
                                     const std::vector<FormField>& pageFields, eng::HttpCompletion done,
                                     eng::Scope& owner);

// The first step of every completion: on a transport error writes "Network error - download failed: " + text
// through `console` and returns false.
bool frameAnswerOk(const eng::HttpResponse& r, const std::function<void(const std::string&)>& console);

} // namespace app
