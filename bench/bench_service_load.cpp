// The demo service under load, on loopback: requests a second and p50 / p99 latency of the label, list and
// detail pages at 1, 4, 16 and 64 clients, each on one kept-alive connection, alone and with 16 slow clients
// attached (each sends its request a header line at a time and never finishes it). Against it, in the same
// run and alternating with it, the baseline: the same HTTP server with the same settings answering each
// page's own bytes from memory, so the ratio is what the pages' work (SQL, XML, encoding) adds. Then the
// figures the service is held to: the second request on a kept-alive connection, a plain GET with 64 slow
// clients attached, the label page at 32 and 128 clients, and the style page while 32 clients send wrong
// logins.
//
// Every loop is bounded in count and time; nothing leaves 127.0.0.1.
#include "service/demo_service.h"
#include "service/pages/answers.h"
#include "service/seed/labels_data.h"
#include "service/server/service_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long one cell of the table runs for each server. The main table has 2 slow settings x 3
// pages x 4 client counts = 24 cells, each run twice, so about 34 seconds at least.
constexpr auto kCellTime = std::chrono::milliseconds{700};
// Shared by all the clients of one load() call, not granted to each, so 64 clients together stop
// near 60000 requests even if time remains.
constexpr std::size_t kMaxRequestsPerCell{60000};
// Limits each single wait for bytes in receive(), not a whole answer: the wait starts afresh
// whenever some bytes arrive.
constexpr int kIoTimeoutMs{15000};
// Given to the service as settings.today, so the pages are worked out for a fixed day and not for
// the date of the machine.
constexpr const char* kToday{"20300110"};

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// One client connection: blocking socket, no Nagle, reads whole answers by their Content-Length.
class Connection {
public:
    // A failed connect leaves the object usable but closed: open() is false and send() returns
    // false, so callers need no separate check for the connect.
    explicit Connection(int port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int on{1};
        ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close();
        }
    }
    ~Connection() { close(); }
    // The object owns the descriptor and closes it on destruction; a copy would close the same
    // number twice, perhaps after it was given to another socket.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool open() const { return socket_ >= 0; }

    // Loops because a blocking send may still take only part of the data. MSG_NOSIGNAL turns a
    // write to a connection the peer has closed into an error return; without it SIGPIPE would end
    // the whole benchmark.
    bool send(std::string_view data) {
        while (!data.empty() && socket_ >= 0) {
            const ssize_t sent{::send(socket_, data.data(), data.size(), MSG_NOSIGNAL)};
            if (sent <= 0) {
                close();
                return false;
            }
            data.remove_prefix(static_cast<std::size_t>(sent));
        }
        return socket_ >= 0;
    }

    // The status of the answer, 0 when none came whole; keepOpen false when the service closes after it.
    int receive(bool& keepOpen) {
        std::string data{};
        std::size_t headEnd{std::string::npos};
        std::size_t length{0};
        while (socket_ >= 0) {
            // The head is searched for only until it is found; after that just the length test
            // below runs for each new chunk.
            if (headEnd == std::string::npos) {
                headEnd = data.find("\r\n\r\n");
                if (headEnd != std::string::npos) {
                    const std::string head{lower(data.substr(0, headEnd))};
                    const std::size_t at{head.find("content-length:")};
                    // 15 is the length of "content-length:", and strtoul skips the space after it.
                    // An answer without the header counts as having an empty body.
                    length = at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 15, nullptr, 10);
                    keepOpen = head.find("connection: close") == std::string::npos;
                }
            }
            // The 4 is the blank line "\r\n\r\n" that headEnd points at. With headEnd at 120 and a
            // length of 50, the answer is whole once 174 bytes are in.
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) {
                // "HTTP/1.1 " is 9 characters, so the status digits start at offset 9; atoi stops
                // at the space after them.
                const int status{std::atoi(data.c_str() + 9)};
                // The final answer may already be in the buffer behind the interim one. Erasing
                // only the interim head and searching again before the next poll finds it there;
                // polling first could wait for bytes that had already come.
                if (status == 100) { // a final answer follows
                    data.erase(0, headEnd + 4);
                    headEnd = std::string::npos;
                    continue;
                }
                // Closing here makes open() false, so the loops that reuse a connection make a new
                // one before their next request instead of counting a failure on a dead socket.
                if (!keepOpen) {
                    close();
                }
                return status;
            }
            pollfd waiting{socket_, POLLIN, 0};
            char buffer[16384];
            const ssize_t count{
                ::poll(&waiting, 1, kIoTimeoutMs) == 1 ? ::recv(socket_, buffer, sizeof buffer, 0) : -1};
            if (count <= 0) {
                close();
                return 0;
            }
            data.append(buffer, static_cast<std::size_t>(count));
        }
        return 0;
    }

    void close() {
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }

private:
    // Header names are case-insensitive, so the head is lowered before the searches in receive().
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    static std::string lower(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    int socket_{-1};
};

struct Page {
    std::string name;
    std::string path;
    std::string body; // form body; empty for a GET
};

// An HTTP/1.1 request without a Connection header asks for the connection to stay open, which is
// what lets load() and keptAlive() reuse it. The same text is sent to the service and to the
// baseline, so both parse identical requests.
std::string requestText(const Page& page) {
    if (page.body.empty()) {
        return "GET " + page.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip, deflate\r\n\r\n";
    }
    return "POST " + page.path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip, deflate\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(page.body.size()) + "\r\n\r\n" + page.body;
}

// The body is already form-encoded: %7C is the "|" between two bounds, so prRange arrives as
// 1|999999 once decoded.
std::string listBody() {
    return "formpost=true&mobilexml=true&lang=2&dtS=20300301&dtE=20300304&numPers_adult=2&numPers_childOver=0"
           "&numPers_childMin=0&currZoneList=0&orderBy=&orderHow=&title=&currConfigList=&prRange=1%7C999999"
           "&voteRange=0%7C10&agentID=0&currPage=0&numPerPage=1";
}

// Asks for every seeded label in one request. Each id gets a separator before it, the first one
// too: ids a and b give "%7Ca%7Cb".
std::string labelBody() {
    std::string ids{};
    for (const auto& label : svc::labelSeeds()) {
        ids += std::string{"%7C"} + label.id;
    }
    return "formpost=true&mobilexml=true&lang=2&lbls=" + ids;
}

std::vector<Page> pages() {
    return {{"label", "/webservice/contLabelXml.aspx", labelBody()},
            {"list", "/webservice/rnt_estateListSearch.aspx", listBody()},
            {"detail", "/webservice/rnt_estateDettXml.aspx",
             "formpost=true&mobilexml=true&lang=2&id=4&dtS=20300301&dtE=20300304&numPers_adult=2"
             "&numPers_childOver=0&numPers_childMin=0"}};
}

// Times are in milliseconds. Everything except failures stays 0 when no request succeeded, so a
// row of zeros with errors means that nothing was answered.
struct Figures {
    double requestsPerSecond{0};
    double p50{0};
    double p99{0};
    double max{0};
    std::size_t failures{0};
};

// Takes the latencies by value because it sorts them. Only successful requests are in the list, so
// failures lower the request rate but never enter the percentiles.
Figures summarise(std::vector<double> latencies, double seconds, std::size_t failures) {
    Figures figures{};
    figures.failures = failures;
    if (latencies.empty()) {
        return figures;
    }
    std::sort(latencies.begin(), latencies.end());
    // Picks an actual sample without interpolating. With 10 latencies, q 0.50 gives index 5, the
    // sixth smallest, and q 0.99 gives index 9, the largest, so p99 equals the maximum for small
    // samples. The min keeps the index inside the list.
    const auto at = [&](double q) {
        return latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(q * latencies.size()))];
    };
    figures.requestsPerSecond = static_cast<double>(latencies.size()) / seconds;
    figures.p50 = at(0.50);
    figures.p99 = at(0.99);
    figures.max = latencies.back();
    return figures;
}

// `clients` connections, each sending the request again as soon as its answer is whole, for kCellTime.
Figures load(int port, const std::string& request, int clients,
             std::chrono::milliseconds duration = kCellTime) {
    std::mutex mutex{};
    std::vector<double> latencies{};
    std::size_t failures{0};
    std::atomic<std::size_t> total{0};
    const Clock::time_point start{Clock::now()};
    const Clock::time_point end{start + duration};
    std::vector<std::thread> threads{};
    for (int c = 0; c < clients; ++c) {
        // Captures by reference, which holds because every thread is joined before load() returns.
        // Each thread gathers its own latencies and takes the mutex once at its end, so the
        // clients do not wait for each other while being measured.
        threads.emplace_back([&] {
            std::vector<double> mine{};
            std::size_t failed{0};
            std::optional<Connection> connection{};
            // The time is tested first, so a late pass does not use up a count. A request begun
            // before the end is still waited for, which is why the rate below is taken over the
            // real elapsed time and not over the nominal duration.
            while (Clock::now() < end && total++ < kMaxRequestsPerCell) {
                if (!connection || !connection->open()) {
                    connection.emplace(port);
                }
                // Taken after any reconnect, so the latency covers sending and receiving but not
                // connecting. The connect time still counts in the elapsed time, and so lowers the
                // request rate.
                const Clock::time_point sent{Clock::now()};
                bool keepOpen{true};
                const int status{connection->send(request) ? connection->receive(keepOpen) : 0};
                if (status == 200) {
                    mine.push_back(msBetween(sent, Clock::now()));
                } else {
                    ++failed;
                    // After a status other than 200 or a broken answer the next pass starts on a
                    // new connection, so one failure cannot leave stray bytes for the following
                    // request.
                    connection.reset();
                }
            }
            std::scoped_lock lock{mutex};
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            failures += failed;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    return summarise(std::move(latencies), msBetween(start, Clock::now()) / 1000.0, failures);
}

// Clients that open a request and send it a header line every `every`, never finishing it; when the service
// drops one, it connects again. They stop with the object.
class SlowClients {
public:
    // Returns only after the first round of connects and first header lines, so the load measured
    // next meets the slow clients from its start.
    SlowClients(int port, int count, std::chrono::milliseconds every) {
        thread_ = std::thread{[this, port, count, every] {
            std::vector<std::unique_ptr<Connection>> sockets{};
            while (!stop_) {
                // On the first pass this makes `count` null pointers, which the loop then fills;
                // on later passes the size already matches and nothing changes.
                sockets.resize(static_cast<std::size_t>(count));
                for (auto& socket : sockets) {
                    if (!socket || !socket->open()) {
                        socket = std::make_unique<Connection>(port);
                        // No blank line follows these headers, nor the X-Slow lines sent later, so
                        // the service sees a request head that is still incomplete.
                        socket->send("POST /webservice/contLabelXml.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\n");
                    } else {
                        socket->send("X-Slow: a\r\n");
                    }
                }
                attached_ = true;
                // Waits in steps of 10 ms so that the destructor's join is not held up for the
                // whole interval, which is up to a second in this program.
                for (auto waited = std::chrono::milliseconds{0}; waited < every && !stop_;
                     waited += std::chrono::milliseconds{10}) {
                    std::this_thread::sleep_for(std::chrono::milliseconds{10});
                }
            }
        }};
        while (!attached_) {
            std::this_thread::sleep_for(std::chrono::milliseconds{5});
        }
        // Give the service the moment it needs to take them all in.
        std::this_thread::sleep_for(std::chrono::milliseconds{50});
    }
    // The flag must be set before the join, or the thread would loop for ever. The connections
    // live inside the thread's function, so they are all closed once the join returns.
    ~SlowClients() {
        stop_ = true;
        thread_.join();
    }
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> attached_{false};
    std::thread thread_{};
};

// The same HTTP server and settings as the service, answering each page with the page's own bytes.
class Baseline {
public:
    // The order matters: handlers are registered and the port is bound before the listening thread
    // starts, and the constructor returns only when the server reports that it is running. port()
    // is therefore valid, and the first request cannot come too early.
    explicit Baseline(const std::map<std::string, std::pair<std::string, std::string>>& answers)
        : server_{limits(), [](int status, httplib::Response& response) {
                      svc::answers::httpError(response, status);
                  }} {
        for (const auto& [path, answer] : answers) {
            // Holds its own copy of the body and content type, so the handler does not depend on
            // the caller's map staying alive.
            const auto handler = [answer](const httplib::Request&, httplib::Response& response) {
                response.set_content(answer.first, answer.second);
            };
            // Registered for both methods because the form pages are sent as POST while "/" is
            // fetched with GET.
            server_.Post(path, handler);
            server_.Get(path, handler);
        }
        port_ = server_.bind_to_any_port("127.0.0.1");
        server_.startConnections();
        thread_ = std::thread{[this] { server_.listen_after_bind(); }};
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
        }
    }
    // Undoes the constructor: stop() makes listen_after_bind() return, which lets the thread be
    // joined, and the connections are stopped only after that.
    ~Baseline() {
        server_.stop();
        thread_.join();
        server_.stopConnections();
    }
    Baseline(const Baseline&) = delete;
    Baseline& operator=(const Baseline&) = delete;
    int port() const { return port_; }

private:
    static svc::server::HubLimits limits() {
        svc::server::HubLimits limits{};
        // Between 4 and 16 workers: 2 cores give 4 and 32 cores give 16. hardware_concurrency may
        // return 0 when the count is unknown, which also becomes 4.
        limits.workers = std::clamp(std::thread::hardware_concurrency(), 4u, 16u);
        return limits;
    }

    svc::server::ServiceServer server_;
    std::thread thread_{};
    int port_{0};
};

// The page's answer as the service gives it, to serve the same bytes from the baseline.
std::pair<std::string, std::string> fetch(int port, const Page& page) {
    httplib::Client client{"127.0.0.1", port};
    const auto result = page.body.empty()
                            ? client.Get(page.path.c_str())
                            : client.Post(page.path.c_str(), page.body, "application/x-www-form-urlencoded");
    if (!result || result->status != 200) {
        std::fprintf(stderr, "bench_service_load: %s answered %d\n", page.path.c_str(),
                     result ? result->status : 0);
        std::exit(1);
    }
    return {result->body, result->get_header_value("Content-Type")};
}

// Both ratios rise as the service falls behind the baseline: a p50 of 2 ms against 0.5 ms prints
// 4.00, and 1000 requests a second against 5000 prints 5.00. A zero divisor prints 0.00. The flush
// shows each row as soon as its cell is done.
void printRow(const std::string& page, int clients, bool slow, const Figures& service,
              const Figures& baseline) {
    std::printf("%-7s %4d %5s | %9.0f %8.2f %8.2f %6zu | %9.0f %8.2f %8.2f | %6.2f %6.2f\n", page.c_str(),
                clients, slow ? "16" : "-", service.requestsPerSecond, service.p50, service.p99,
                service.failures, baseline.requestsPerSecond, baseline.p50, baseline.p99,
                baseline.p50 > 0 ? service.p50 / baseline.p50 : 0.0,
                service.requestsPerSecond > 0 ? baseline.requestsPerSecond / service.requestsPerSecond : 0.0);
    std::fflush(stdout);
}

// Latency of each request after the first on one kept-alive connection, and of the first.
void keptAlive(int port, const Page& page) {
    Connection connection{port};
    const std::string request{requestText(page)};
    std::vector<double> later{};
    double first{0};
    // 201 requests: one that may bear first-time costs and is reported by itself, then up to 200
    // for the percentiles. The first failure ends the series.
    for (int i = 0; i < 201 && connection.open(); ++i) {
        const Clock::time_point sent{Clock::now()};
        bool keepOpen{true};
        if (!connection.send(request) || connection.receive(keepOpen) != 200) {
            break;
        }
        (i == 0 ? first : later.emplace_back()) = msBetween(sent, Clock::now());
    }
    // Only p50 and p99 are used from this, so the 1 second and the 0 failures are fillers; the
    // request rate it yields is never printed.
    const Figures figures{summarise(later, 1, 0)};
    std::printf(
        "%-7s on one kept-alive connection: first %.2f ms, later p50 %.2f ms, p99 %.2f ms (%zu requests)\n",
        page.name.c_str(), first, figures.p50, figures.p99, later.size() + 1);
}

} // namespace

int main() {
    // The process id in the name keeps runs going on at the same time from sharing a database.
    const std::filesystem::path dir{std::filesystem::temp_directory_path() /
                                    ("soggiorno-bench-service-" + std::to_string(::getpid()))};
    std::filesystem::create_directories(dir);
    svc::ServiceSettings settings{};
    settings.dbPath = (dir / "demo.sqlite").string();
    settings.today = kToday;
    svc::DemoService service{settings};
    if (!service.start()) {
        std::fprintf(stderr, "bench_service_load: %s\n", service.lastError().c_str());
        return 1;
    }
    service.waitUntilReady();

    // The answers must be fetched from the running service before the baseline is built, since its
    // constructor registers one handler for each path found in the map.
    std::map<std::string, std::pair<std::string, std::string>> answers{};
    for (const auto& page : pages()) {
        answers[page.path] = fetch(service.port(), page);
    }
    const Page root{"root", "/", ""};
    answers["/"] = fetch(service.port(), root);
    Baseline baseline{answers};

    std::printf(
        "Demo service on loopback, %u cores; %lld ms a cell, kept-alive clients, gzip asked.\n"
        "baseline: the same server and settings answering each page's bytes from memory.\n"
        "ratio p50: service p50 / baseline p50; ratio rps: baseline requests/s / service requests/s.\n\n",
        std::thread::hardware_concurrency(), static_cast<long long>(kCellTime.count()));
    std::printf("%-7s %4s %5s | %9s %8s %8s %6s | %9s %8s %8s | %6s %6s\n", "page", "cli", "slow", "req/s",
                "p50 ms", "p99 ms", "errors", "base r/s", "p50 ms", "p99 ms", "p50 x", "rps x");
    for (const bool slow : {false, true}) {
        for (const auto& page : pages()) {
            for (const int clients : {1, 4, 16, 64}) {
                const std::string request{requestText(page)};
                Figures ours{};
                Figures base{};
                {
                    // Lives only in this block, so the slow clients of the service are gone before
                    // the baseline is measured. Each server is thus loaded alone, under the same
                    // conditions as the other.
                    std::optional<SlowClients> slowOnes{};
                    if (slow) {
                        slowOnes.emplace(service.port(), 16, std::chrono::milliseconds{500});
                    }
                    ours = load(service.port(), request, clients);
                }
                {
                    std::optional<SlowClients> slowOnes{};
                    if (slow) {
                        slowOnes.emplace(baseline.port(), 16, std::chrono::milliseconds{500});
                    }
                    base = load(baseline.port(), request, clients);
                }
                printRow(page.name, clients, slow, ours, base);
            }
        }
    }

    std::printf("\n");
    keptAlive(service.port(), root);
    keptAlive(service.port(), pages()[0]);
    // Sends the label request to the baseline under another name, giving the kept-alive cost of
    // the HTTP server without the page's work.
    keptAlive(baseline.port(), {"base", pages()[0].path, pages()[0].body});

    {
        const SlowClients slowOnes{service.port(), 64, std::chrono::milliseconds{1000}};
        std::vector<double> fresh{};
        for (int i = 0; i < 20; ++i) {
            // A new connection for each try, opened before the clock starts: the figure includes
            // the wait for the service to take the connection up, but not the TCP connect itself.
            Connection connection{service.port()};
            const Clock::time_point sent{Clock::now()};
            bool keepOpen{true};
            if (connection.send(requestText(root)) && connection.receive(keepOpen) == 200) {
                fresh.push_back(msBetween(sent, Clock::now()));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds{20});
        }
        // Tries without a 200 answer are left out of the latencies and appear as the difference:
        // 18 good ones give 2 unanswered.
        const Figures figures{summarise(fresh, 1, 20 - fresh.size())};
        std::printf(
            "GET / on a new connection with 64 slow clients attached: p50 %.2f ms, max %.2f ms, %zu of 20 "
            "unanswered\n",
            figures.p50, figures.max, figures.failures);
    }

    std::printf("\nlabel page, more clients (fairness):\n");
    for (const int clients : {32, 128}) {
        const Figures figures{load(service.port(), requestText(pages()[0]), clients)};
        std::printf("  %3d clients: %.0f req/s, p50 %.2f ms, p99 %.2f ms, max %.2f ms, %zu errors\n", clients,
                    figures.requestsPerSecond, figures.p50, figures.p99, figures.max, figures.failures);
    }

    std::printf("\nstyle page while 32 clients send wrong logins (%u PBKDF2 rounds):\n",
                settings.passwordIterations);
    const Page style{"style", "/webservice/mobileCssChange.xml", ""};
    // The reference for the figures below: the same single client and page, with no logins
    // running.
    const Figures quiet{load(service.port(), requestText(style), 1, std::chrono::milliseconds{500})};
    Figures busy{};
    std::size_t logins{0};
    {
        std::atomic<bool> stop{false};
        std::vector<std::thread> attackers{};
        std::atomic<std::size_t> answered{0};
        for (int c = 0; c < 32; ++c) {
            // `c` is copied because the loop changes it while the threads run. The rest is taken
            // by reference, which holds because all the threads are joined before this block ends.
            attackers.emplace_back([&, c] {
                // c % 4 spreads the 32 clients over four login names, demo0 to demo3, eight
                // clients on each.
                const Page wrong{"login", "/webservice/authClientLoginXml.aspx",
                                 "lang=2&action=login&client_login=demo" + std::to_string(c % 4) +
                                     "&client_pwd=wrong"};
                const std::string request{requestText(wrong)};
                // A bound of its own besides the stop flag. The measurement needs 300 ms of lead
                // and 1500 ms of load, so the logins normally outlast it and are ended by the
                // flag.
                const Clock::time_point end{Clock::now() + std::chrono::seconds{4}};
                std::optional<Connection> connection{};
                while (!stop && Clock::now() < end) {
                    if (!connection || !connection->open()) {
                        connection.emplace(service.port());
                    }
                    bool keepOpen{true};
                    if (connection->send(request) && connection->receive(keepOpen) == 200) {
                        ++answered;
                    }
                }
            });
        }
        // Lets the logins build up first, so that the style page is not measured against a service
        // that is still idle.
        std::this_thread::sleep_for(std::chrono::milliseconds{300});
        busy = load(service.port(), requestText(style), 1, std::chrono::milliseconds{1500});
        stop = true;
        for (auto& attacker : attackers) {
            attacker.join();
        }
        // Read after the joins, so no thread can still be adding to it. It counts only logins
        // answered with status 200.
        logins = answered;
    }
    std::printf("  alone: p50 %.2f ms, p99 %.2f ms; during the logins: p50 %.2f ms, p99 %.2f ms, max %.2f ms "
                "(%zu logins answered)\n",
                quiet.p50, quiet.p99, busy.p50, busy.p99, busy.max, logins);

    // The service is stopped before its folder is deleted, because its database file lies there.
    // The error code overload keeps a failed removal from throwing after all the figures are
    // printed.
    service.stop();
    std::error_code ignored{};
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
