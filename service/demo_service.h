#pragma once

#include "service/service_settings.h"

#include <memory>
#include <string>

namespace svc {

// The demo agency service as an object: the standalone program runs one, and the app's --demo
// mode starts one in its own process on a free loopback port. It serves on its own threads.
class DemoService {
public:
    explicit DemoService(ServiceSettings settings);
    ~DemoService();
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    // Opens (and on first use seeds) the database, binds the address and starts serving.
    // False, with lastError() telling why, when any step fails; nothing is left running then.
    bool start();
    // Stops accepting, finishes the requests under way and closes the database. Idempotent.
    void stop();

    // Blocks until the demo accounts are in the database. Requests never need it (the account
    // pages wait by themselves); it is for callers that read the database directly.
    void waitUntilReady();

    bool running() const;
    int port() const { return port_; }
    // "http://127.0.0.1:PORT": where this process reaches the service.
    std::string baseUrl() const;
    const std::string& dbPath() const { return dbPath_; }
    const std::string& lastError() const { return lastError_; }

private:
    struct Running;

    bool openStore(Running& running);
    void syncAccounts(Running& running);
    bool fail(std::string message);

    ServiceSettings settings_;
    std::unique_ptr<Running> running_{};
    std::string dbPath_{};
    std::string lastError_{};
    int port_{0};
};

} // namespace svc
