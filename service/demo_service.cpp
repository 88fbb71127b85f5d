#include "service/demo_service.h"

#include "service/crypto.h"
#include "service/pages/answers.h"
#include "service/pages/pages.h"
#include "service/seed/labels_data.h"
#include "service/seed/seed_data.h"
#include "service/store.h"
#include "service/web/web_app_pages.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

namespace svc {
namespace {

constexpr time_t kSocketTimeoutSeconds{10};
// An idle kept-alive connection holds its worker, and stop() waits for it, this long at most.
// Bursts (a list's thumbnails) still reuse one connection.
constexpr time_t kKeepAliveSeconds{1};
constexpr std::size_t kKeepAliveRequests{100};

std::string hostForUrl(const std::string& bindAddress) {
    if (bindAddress == "0.0.0.0" || bindAddress.empty()) {
        return "127.0.0.1";
    }
    if (bindAddress == "::") {
        return "[::1]";
    }
    if (bindAddress.find(':') != std::string::npos) {
        return "[" + bindAddress + "]";
    }
    return bindAddress;
}

bool hashHasIterations(const std::string& stored, std::uint32_t iterations) {
    return stored.rfind("pbkdf2-sha256$" + std::to_string(iterations) + "$", 0) == 0;
}

void configureServer(httplib::Server& server, const ServiceSettings& settings) {
    server.set_payload_max_length(settings.maxBodyBytes);
    server.set_read_timeout(kSocketTimeoutSeconds);
    server.set_write_timeout(kSocketTimeoutSeconds);
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    server.set_keep_alive_max_count(kKeepAliveRequests);
    // Answers that the pages did not write themselves (no route, a body over the cap, a
    // malformed request line) get the same short error texts as the pages' own failures.
    const httplib::Server::HandlerWithResponse errorAnswer{
        [](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            if (response.status == 404 || response.status == 405) {
                answers::notFound(response);
            } else if (response.status >= 500) {
                answers::serviceError(response);
            } else {
                const int status{response.status};
                answers::badRequest(response);
                response.status = status;
            }
            return httplib::Server::HandlerResponse::Handled;
        }};
    server.set_error_handler(errorAnswer);
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response,
                                    std::exception_ptr) { answers::serviceError(response); });
    if (settings.logRequests) {
        server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
            std::printf("%s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
            std::fflush(stdout);
        });
    }
}

void addPages(httplib::Server& server, PageContext& context) {
    pages::addRootPage(server, context);
    pages::addStylePage(server, context);
    pages::addLabelPage(server, context);
    pages::addEstateListPage(server, context);
    pages::addEstateDetailPage(server, context);
    pages::addLoginPage(server, context);
    pages::addReservationPage(server, context);
    pages::addContactPage(server, context);
    pages::addMediaPages(server, context);
    pages::addReservationAreaPage(server, context);
    pages::addPasswordResetPage(server, context);
}

} // namespace

struct DemoService::Running {
    explicit Running(const ServiceSettings& settings) : context{store, settings} {}

    Store store{};
    PageContext context;
    httplib::Server server{};
    std::atomic<bool> finished{false};
    std::thread thread{};
    std::thread accountsThread{};
};

DemoService::DemoService(ServiceSettings settings) : settings_{std::move(settings)} {}

DemoService::~DemoService() {
    stop();
}

bool DemoService::fail(std::string message) {
    lastError_ = std::move(message);
    return false;
}

bool DemoService::openStore(Running& running) {
    dbPath_ = settings_.dbPath.empty() ? defaultDbPath() : settings_.dbPath;
    const std::filesystem::path parent{std::filesystem::path{dbPath_}.parent_path()};
    std::error_code error{};
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, error);
        if (error) {
            return fail("cannot create " + parent.string() + ": " + error.message());
        }
    }
    if (!running.store.open(dbPath_) ||
        !running.store.seedIfEmpty(seed::buildSeedData(running.context.today)) ||
        !running.store.syncLabels(labelSeeds())) {
        return fail(running.store.lastError());
    }
    return true;
}

// The accounts follow the settings at every start. A stored hash is kept when it already
// matches the configured password and round count, so a restart costs one check per account.
// Runs on its own thread while the service answers; the account pages wait for it.
void DemoService::syncAccounts(Running& running) {
    std::vector<AccountSeed> accounts{};
    for (const auto& account : settings_.accounts) {
        const auto stored = running.store.passwordHashOf(account.login);
        const bool current{stored && hashHasIterations(*stored, settings_.passwordIterations) &&
                           crypto::verifyPassword(settings_.demoPassword, *stored)};
        accounts.push_back(
            {account.login, account.nameFull, account.email, account.country, account.phone,
             current ? *stored : crypto::hashPassword(settings_.demoPassword, settings_.passwordIterations)});
    }
    if (!running.store.syncAccounts(accounts)) {
        // The service still answers; logins are then refused as wrong. Said once, never with a password.
        std::fprintf(stderr, "soggiorno-service: %s\n", running.store.lastError().c_str());
    }
    running.context.dummyPasswordHash = accounts.empty()
                                            ? crypto::hashPassword("", settings_.passwordIterations)
                                            : accounts.front().passwordHash;
    running.context.accountsReady.open();
}

bool DemoService::start() {
    if (running_) {
        return true;
    }
    if (settings_.passwordIterations == 0 || settings_.maxBodyBytes == 0 || settings_.maxFieldBytes == 0) {
        return fail("the password rounds and the size caps must be positive");
    }
    auto running = std::make_unique<Running>(settings_);
    if (settings_.today.empty()) {
        running->context.today = localToday();
    } else if (const auto today = parseCompactDate(settings_.today)) {
        running->context.today = *today;
    } else {
        return fail("the date " + settings_.today + " is not YYYYMMDD");
    }
    running->context.photoDir =
        settings_.photoDir.empty() ? std::string{SOGGIORNO_RES_DIR} + "/photos" : settings_.photoDir;
    running->context.videoDir =
        settings_.videoDir.empty() ? std::string{SOGGIORNO_RES_DIR} + "/videos" : settings_.videoDir;
    if (!openStore(*running)) {
        return false;
    }
    configureServer(running->server, settings_);
    addPages(running->server, running->context);
    if (std::string webError{}; !web::addWebAppPages(running->server, settings_, webError)) {
        return fail(webError);
    }
    const int port{
        settings_.port == 0
            ? running->server.bind_to_any_port(settings_.bindAddress)
            : (running->server.bind_to_port(settings_.bindAddress, settings_.port) ? settings_.port : -1)};
    if (port <= 0) {
        return fail("cannot listen on " + settings_.bindAddress + ":" + std::to_string(settings_.port));
    }
    port_ = port;
    running->context.publicUrl = settings_.publicUrl.empty() ? baseUrl() : settings_.publicUrl;
    while (!running->context.publicUrl.empty() && running->context.publicUrl.back() == '/') {
        running->context.publicUrl.pop_back();
    }
    httplib::Server& server{running->server};
    std::atomic<bool>& finished{running->finished};
    running->thread = std::thread{[&server, &finished] {
        server.listen_after_bind();
        finished = true;
    }};
    // The server's stop() only acts once its loop runs; waiting for that here means a stop()
    // right after start() can never leave the loop running.
    while (!server.is_running() && !finished) {
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    if (finished) {
        running->thread.join();
        return fail("the server stopped at once");
    }
    Running& started{*running};
    running->accountsThread = std::thread{[this, &started] { syncAccounts(started); }};
    running_ = std::move(running);
    return true;
}

void DemoService::stop() {
    if (!running_) {
        return;
    }
    // The account thread first: a request waiting for the accounts must be let through before the
    // server can finish it.
    if (running_->accountsThread.joinable()) {
        running_->accountsThread.join();
    }
    running_->server.stop();
    if (running_->thread.joinable()) {
        running_->thread.join();
    }
    running_.reset();
}

void DemoService::waitUntilReady() {
    if (running_) {
        running_->context.accountsReady.wait();
    }
}

bool DemoService::running() const {
    return running_ != nullptr;
}

std::string DemoService::baseUrl() const {
    return "http://" + hostForUrl(settings_.bindAddress) + ":" + std::to_string(port_);
}

} // namespace svc
