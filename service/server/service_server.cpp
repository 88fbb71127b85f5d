#include "service/server/service_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace svc::server {
namespace {

constexpr int kListenBacklog{1024};

// Connections are handed to the hub as they are accepted; the hub answers them on its own threads.
class HandOver final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

const char* reasonPhrase(int status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

} // namespace

ServiceServer::ServiceServer(HubLimits limits, ErrorPage errorPage)
    : limits_{limits}, errorPage_{std::move(errorPage)} {
    // The library owns the queue it asks for and deletes it when listening ends.
    new_task_queue = [] { return static_cast<httplib::TaskQueue*>(std::make_unique<HandOver>().release()); };
    set_tcp_nodelay(true);
    set_payload_max_length(limits.frame.maxBodyBytes);
    // What the answers' Keep-Alive header tells clients.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits.idleTimeout).count());
    set_keep_alive_max_count(limits.maxRequestsPerConnection);
    set_error_handler(
        HandlerWithResponse{[this](const httplib::Request& request, httplib::Response& response) {
            if (!response.body.empty()) {
                return HandlerResponse::Unhandled;
            }
            answerError(request, response);
            return HandlerResponse::Handled;
        }});
}

ServiceServer::~ServiceServer() {
    stopConnections();
}

ServiceServer& ServiceServer::Get(const std::string& pattern, Handler handler) {
    routes_.push_back({std::regex{pattern}, "GET"});
    httplib::Server::Get(pattern, std::move(handler));
    return *this;
}

ServiceServer& ServiceServer::Post(const std::string& pattern, Handler handler) {
    routes_.push_back({std::regex{pattern}, "POST"});
    httplib::Server::Post(pattern, std::move(handler));
    return *this;
}

void ServiceServer::answerSeparately(std::string path) {
    separatePaths_.insert(std::move(path));
}

void ServiceServer::setRequestLog(RequestLog log) {
    log_ = std::move(log);
    set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        log_(request.method, request.path, response.status);
    });
}

void ServiceServer::setServiceTimeLog(ServiceTimeLog log) {
    serviceTimeLog_ = std::move(log);
}

std::set<std::string> ServiceServer::methodsFor(const std::string& path) const {
    std::set<std::string> methods{};
    for (const auto& route : routes_) {
        if (std::regex_match(path, route.pattern)) {
            methods.insert(route.method);
            if (route.method == "GET") {
                methods.insert("HEAD");
            }
        }
    }
    return methods;
}

std::string ServiceServer::allowedMethods(const std::string& path) const {
    std::string allowed{};
    for (const auto& method : methodsFor(path)) {
        allowed += (allowed.empty() ? "" : ", ") + method;
    }
    return allowed;
}

void ServiceServer::answerError(const httplib::Request& request, httplib::Response& response) const {
    // Only a method the path has no route for is refused with 405: a page that found nothing for its
    // own method (a missing file under /app/) stays 404.
    if (response.status == 404) {
        if (const auto methods{methodsFor(request.path)};
            !methods.empty() && methods.count(request.method) == 0) {
            response.status = 405;
            response.set_header("Allow", allowedMethods(request.path));
        }
    }
    errorPage_(response.status, response);
}

bool ServiceServer::startConnections() {
    // The library listens with a backlog of 5; a burst of clients connecting at once would
    // otherwise wait for their SYN to be sent again.
    if (svr_sock_ == INVALID_SOCKET || ::listen(svr_sock_, kListenBacklog) != 0) {
        return false;
    }
    hub_ = std::make_unique<ConnectionHub>(
        limits_,
        [this](httplib::Stream& stream, bool closeAfter, bool continueSent, bool& connectionClosed) {
            return answer(stream, closeAfter, continueSent, connectionClosed);
        },
        [this](int status, const RequestFrame& frame) { return refusal(status, frame); },
        [this](const RequestFrame& frame) { return separatePaths_.count(frame.path) != 0; });
    if (serviceTimeLog_) {
        hub_->setTiming([log = serviceTimeLog_](const RequestFrame& frame, std::chrono::nanoseconds time) {
            log(frame.path, time);
        });
    }
    return hub_->start();
}

void ServiceServer::stopConnections() {
    if (hub_) {
        hub_->stop();
        hub_.reset();
    }
}

bool ServiceServer::process_and_close_socket(socket_t sock) {
    if (hub_) {
        hub_->adopt(sock);
    } else {
        ::close(sock);
    }
    return true;
}

bool ServiceServer::answer(httplib::Stream& stream, bool closeAfter, bool continueSent,
                           bool& connectionClosed) {
    // The hub has already told the client to send its body; the parser must not say it again.
    return process_request(stream, closeAfter, connectionClosed, [continueSent](httplib::Request& request) {
        if (continueSent) {
            request.headers.erase("Expect");
        }
    });
}

std::string ServiceServer::refusal(int status, const RequestFrame& frame) const {
    httplib::Response response{};
    response.status = status;
    errorPage_(status, response);
    std::string head{"HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n"};
    head += "Content-Type: " + response.get_header_value("Content-Type") + "\r\n";
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (log_ && !frame.method.empty()) {
        log_(frame.method, frame.path, status);
    }
    return head + response.body;
}

} // namespace svc::server
