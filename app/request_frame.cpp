/*
 * Builds the requests for the service and hands them to the HTTP client. frameRequest joins the
 * address, headers and body made by the functions above it; the two sendFrameRequest overloads
 * give it the current time and differ only in the kind of owner they pass on. Nothing is kept
 * between calls, and the time is a parameter up to the send, so equal arguments to frameRequest
 * give equal requests.
 */
#include "app/request_frame.h"

#include <algorithm>
#include <cctype>

#include "engine/net/percent_encoding.h"

namespace app {
namespace {

constexpr std::string_view pagePrefix = "/webservice/";

// The size test comes first because std::equal reads as many characters of "GET" as the method
// has. The cast keeps std::toupper defined for characters with the high bit set.
bool isGet(std::string_view method) {
    return method.size() == 3 && std::equal(method.begin(), method.end(), "GET", [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

std::string_view pageName(std::string_view page) {
    // "/webservice/contLabelXml.aspx", "/contLabelXml.aspx" and the bare name all end as
    // "contLabelXml.aspx", so frameUrl can put the prefix in front without doubling it.
    if (page.substr(0, pagePrefix.size()) == pagePrefix) {
        page.remove_prefix(pagePrefix.size());
    }
    while (!page.empty() && page.front() == '/') {
        page.remove_prefix(1);
    }
    return page;
}

void appendField(std::string& body, std::string_view name, std::string_view value) {
    // Only the first field goes without '&'. Names are encoded like values, so an '&' or '='
    // inside either can't be read as a separator.
    if (!body.empty()) {
        body += '&';
    }
    body += eng::percentEncode(name);
    body += '=';
    body += eng::percentEncode(value);
}

} // namespace

std::string hostOf(const std::string& requestHost) {
    std::string_view rest{requestHost};
    if (const std::size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
        rest.remove_prefix(scheme + 3);
    }
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t credentials = rest.rfind('@'); credentials != std::string_view::npos) {
        rest.remove_prefix(credentials + 1);
    }
    return std::string{rest};
}

std::vector<eng::HttpHeader> frameHeaders(const std::string& requestHost) {
    return {
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        {"Accept-Encoding", "gzip, deflate"},
        {"Accept-Language", "it-it,it;q=0.8,en-us;q=0.5,en;q=0.3"},
        {"Connection", "keep-alive"},
        {"Host", hostOf(requestHost)},
        {"User-Agent", "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:15.0) Gecko/20100101 Firefox/15.0"},
    };
}

std::string frameUrl(const std::string& requestHost, std::string_view page, std::time_t now) {
    std::string url = requestHost;
    // A setting written with its trailing '/' must not double the one of the page path.
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    url += pagePrefix;
    url += pageName(page);
    url += "?t=";
    // The type behind std::time_t depends on the platform; the cast settles which std::to_string
    // overload is used.
    url += std::to_string(static_cast<long long>(now));
    return url;
}

std::string frameBody(const std::vector<FormField>& pageFields) {
    std::string body;
    appendField(body, "formpost", "true");
    appendField(body, "mobilexml", "true");
    for (const FormField& field : pageFields) {
        appendField(body, field.name, field.value);
    }
    return body;
}

eng::HttpRequest frameRequest(const std::string& requestHost, std::string_view page, std::string_view method,
                              PageEffect effect, const std::vector<FormField>& pageFields, std::time_t now) {
    eng::HttpRequest request;
    // Follows from the effect alone, so a GET that changes something is marked to be sent once
    // too.
    request.sendOnce = effect == PageEffect::Changes;
    request.url = frameUrl(requestHost, page, now);
    request.headers = frameHeaders(requestHost);
    if (isGet(method)) {
        // pageFields play no part here: they are neither put in a body nor added to the address.
        request.method = "GET";
    } else {
        request.method = "POST";
        request.headers.push_back({"Content-Type", std::string{formContentType}});
        request.body = frameBody(pageFields);
    }
    return request;
}

eng::HttpRequestRef sendFrameRequest(eng::HttpClient& http, const std::string& requestHost,
                                     std::string_view page, std::string_view method, PageEffect effect,
                                     const std::vector<FormField>& pageFields, eng::HttpCompletion done,
                                     std::weak_ptr<const void> owner) {
    return http.request(frameRequest(requestHost, page, method, effect, pageFields, std::time(nullptr)),
                        std::move(done), std::move(owner));
}

eng::HttpRequestRef sendFrameRequest(eng::HttpClient& http, const std::string& requestHost,
                                     std::string_view page, std::string_view method, PageEffect effect,
                                     const std::vector<FormField>& pageFields, eng::HttpCompletion done,
                                     eng::Scope& owner) {
    return http.request(frameRequest(requestHost, page, method, effect, pageFields, std::time(nullptr)),
                        std::move(done), owner);
}

// Only isError decides, so a completion that gets true still has to judge the answer's content
// itself. An empty console function is allowed and just drops the message.
bool frameAnswerOk(const eng::HttpResponse& r, const std::function<void(const std::string&)>& console) {
    if (!r.isError) {
        return true;
    }
    if (console) {
        console("Network error - download failed: " + r.text);
    }
    return false;
}

} // namespace app
