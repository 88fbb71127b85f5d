#include "service/demo_service.h"

#include "engine/device/resource_dir.h"
#include "service/crypto.h"
#include "service/pages/answers.h"
#include "service/pages/pages.h"
#include "service/seed/labels_data.h"
#include "service/seed/seed_data.h"
#include "service/server/service_server.h"
#include "service/store.h"
#include "service/web/web_app_pages.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

namespace svc {
namespace {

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

server::HubLimits hubLimits(const ServiceSettings& settings) {
    server::HubLimits limits{};
    limits.frame.maxBodyBytes = settings.maxBodyBytes;
    limits.requestTimeout = settings.requestTimeout;
    limits.idleTimeout = settings.keepAliveTimeout;
    // Whole requests only reach the workers, so they are busy only while they compute: about one
    // a core. The separate workers mostly wait (a slowed-down login, the password-work places).
    limits.workers = std::clamp(std::thread::hardware_concurrency(), 4u, 16u);
    limits.separateWorkers = 8;
    return limits;
}

// Answers that the pages did not write themselves (no route, a wrong method, a body over the
// cap, a malformed or too slow request) get the same short error texts as the pages' own failures.
void errorPage(int status, httplib::Response& response) {
    answers::httpError(response, status);
}

void configureServer(server::ServiceServer& server, const ServiceSettings& settings) {
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response,
                                    std::exception_ptr) { answers::serviceError(response); });
    if (settings.logRequests) {
        server.setRequestLog([](std::string_view method, std::string_view path, int status) {
            std::printf("%.*s %.*s %d\n", static_cast<int>(method.size()), method.data(),
                        static_cast<int>(path.size()), path.data(), status);
            std::fflush(stdout);
        });
    }
    if (settings.serviceTimes) {
        server.setServiceTimeLog(settings.serviceTimes);
    }
}

void addPages(server::ServiceServer& server, PageContext& context) {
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
    explicit Running(const ServiceSettings& settings)
        : context{store, settings}, server{hubLimits(settings), errorPage} {}

    Store store{};
    PageContext context;
    server::ServiceServer server;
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
    const std::string resources =
        settings_.resourceDir.empty() ? eng::resourceDir({}) : settings_.resourceDir;
    running->context.photoDir = settings_.photoDir.empty() ? resources + "/photos" : settings_.photoDir;
    running->context.videoDir = settings_.videoDir.empty() ? resources + "/videos" : settings_.videoDir;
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
    if (!running->server.startConnections()) {
        return fail("cannot start the connection threads");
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
        running->server.stopConnections();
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
    running_->server.stopConnections();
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
