#pragma once

#include "service/server/connection_hub.h"

#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace svc::server {

// The HTTP server of the service: cpp-httplib's routing and request parsing, over connections
// that a ConnectionHub gathers (see there). Pages add their routes with Get and Post as on any
// httplib::Server; these also remember which methods a path has, so that a request with another
// method is answered 405 with an Allow header.
class ServiceServer : public httplib::Server {
public:
    // Fills in the body and type of an error answer (status 400 and up) that no page wrote.
    using ErrorPage = std::function<void(int status, httplib::Response& response)>;
    // One line per request: never a body or a query.
    using RequestLog = std::function<void(std::string_view method, std::string_view path, int status)>;
    // The time of each answer, from the request read whole to the answer written; on a worker's thread.
    using ServiceTimeLog = std::function<void(std::string_view path, std::chrono::nanoseconds serviceTime)>;

    ServiceServer(HubLimits limits, ErrorPage errorPage);
    ~ServiceServer() override;
    ServiceServer(const ServiceServer&) = delete;
    ServiceServer& operator=(const ServiceServer&) = delete;

    ServiceServer& Get(const std::string& pattern, Handler handler);
    ServiceServer& Post(const std::string& pattern, Handler handler);

    // Requests for this exact path are answered by workers of their own (slow work: password
    // hashing), so they can never take the workers the other pages need.
    void answerSeparately(std::string path);
    void setRequestLog(RequestLog log);
    // Before startConnections().
    void setServiceTimeLog(ServiceTimeLog log);

    // After binding: starts the connection threads. listen_after_bind() then accepts.
    bool startConnections();
    // After stop() and the end of listen_after_bind(): answers what has fully arrived, closes the rest.
    void stopConnections();

    // "GET, HEAD" or "POST" and so on: the methods with a route for the path; empty when none.
    std::string allowedMethods(const std::string& path) const;

private:
    struct Route {
        std::regex pattern;
        std::string method;
    };

    std::set<std::string> methodsFor(const std::string& path) const;
    bool process_and_close_socket(socket_t sock) override;
    bool answer(httplib::Stream& stream, bool closeAfter, bool continueSent, bool& connectionClosed);
    std::string refusal(int status, const RequestFrame& frame) const;
    void answerError(const httplib::Request& request, httplib::Response& response) const;

    HubLimits limits_;
    ErrorPage errorPage_;
    RequestLog log_{};
    ServiceTimeLog serviceTimeLog_{};
    std::vector<Route> routes_{};
    std::set<std::string, std::less<>> separatePaths_{};
    std::unique_ptr<ConnectionHub> hub_{};
};

} // namespace svc::server
