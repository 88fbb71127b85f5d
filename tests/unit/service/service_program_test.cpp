/*
 * Runs the built service binary as a real child process and checks what can only be seen from
 * outside: its first output line, its request log and its exit status. RunningProgram forks, sends
 * the child's standard output into a pipe and reads the port from the first line; the tests then
 * talk HTTP to that port. The order matters: requests first, then stop(), then rest(), because the
 * log is read to end of file. Each test is skipped when the binary does not exist.
 */
#include "tests/unit/service/service_test_support.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace svctest {
namespace {

std::string programPath() {
    return std::string{SOGGIORNO_BIN_DIR} + "/soggiorno-service";
}

// The program started with an argument vector, its standard output read through a pipe, its
// address taken from its first line.
class RunningProgram {
public:
    RunningProgram(std::vector<std::string> arguments, const char* password) {
        int output[2]{};
        if (pipe(output) != 0) {
            return;
        }
        const std::string program{programPath()};
        child_ = fork();
        // The environment variable is set in the child, so the test process and programs started
        // later do not inherit the password.
        if (child_ == 0) {
            dup2(output[1], STDOUT_FILENO);
            close(output[0]);
            close(output[1]);
            if (password != nullptr) {
                setenv("SOGGIORNO_DEMO_PASSWORD", password, 1);
            }
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (auto& argument : arguments) {
                // These pointers stay valid up to execv because arguments is this constructor's
                // own copy and is not changed after this loop.
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the test process by fork.
            _exit(127);
        }
        // The parent must drop its own write end, or reading the pipe would never reach end of
        // file after the child ends.
        close(output[1]);
        stream_ = fdopen(output[0], "r");
        char line[256]{};
        // Blocks until the child prints a line or ends. If it ends without output, fgets gives
        // null and the port stays 0, which the tests take as a failed start.
        if (child_ > 0 && stream_ != nullptr && std::fgets(line, sizeof line, stream_) != nullptr) {
            firstLine_ = line;
            const std::string prefix{"soggiorno-service listening on http://127.0.0.1:"};
            if (firstLine_.rfind(prefix, 0) == 0) {
                port_ = std::stoi(firstLine_.substr(prefix.size()));
            }
        }
    }
    ~RunningProgram() {
        // Ends the child when a failed ASSERT leaves the test before stop(). After an explicit
        // stop() child_ is -1 and nothing is signalled twice.
        if (child_ > 0) {
            stop();
        }
        if (stream_ != nullptr) {
            std::fclose(stream_);
        }
    }
    // A copy would signal the same child and close the same stream a second time.
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    int port() const { return port_; }
    const std::string& firstLine() const { return firstLine_; }

    // SIGTERM, then the exit status as waitpid gives it.
    int stop() {
        kill(child_, SIGTERM);
        int status{0};
        waitpid(child_, &status, 0);
        // The process has been reaped and its number may be reused, so it must not be signalled
        // again.
        child_ = -1;
        return status;
    }

    // What the program printed after its first line (call after stop()).
    std::string rest() {
        std::string out{};
        char line[512]{};
        // Reads on from the same buffered stream as the constructor, so output already buffered
        // behind the first line is not lost. Lines longer than the buffer arrive in pieces and are
        // joined again.
        while (stream_ != nullptr && std::fgets(line, sizeof line, stream_) != nullptr) {
            out += line;
        }
        return out;
    }

private:
    pid_t child_{-1};
    FILE* stream_{nullptr};
    std::string firstLine_{};
    int port_{0};
};

// The standalone program: started with an argument vector, it prints its address, answers, and
// ends with status 0 on SIGTERM.
TEST(ServiceProgram, PrintsItsAddressServesAndStopsOnSigterm) {
    if (!std::filesystem::exists(programPath())) {
        GTEST_SKIP() << programPath() << " is not built";
    }
    TempDir dir{};
    RunningProgram program{
        {"--port", "0", "--db", dir.path() + "/program.sqlite", "--password-rounds", "1000"}, nullptr};
    EXPECT_GT(program.port(), 0) << program.firstLine();
    // No early return here: the exit status below is checked even when no address was printed.
    if (program.port() > 0) {
        httplib::Client http{"127.0.0.1", program.port()};
        const auto result = http.Get("/");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
    }
    const int status{program.stop()};
    // WEXITSTATUS means something only after a normal exit; a program killed by the signal itself
    // would fail here.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// --log writes one line per request: method, path and status. Never a body, so no password, and
// never the query, where a reset link carries its token.
TEST(ServiceProgram, TheRequestLogCarriesNoBodyAndNoQuery) {
    if (!std::filesystem::exists(programPath())) {
        GTEST_SKIP() << programPath() << " is not built";
    }
    TempDir dir{};
    RunningProgram program{
        {"--port", "0", "--db", dir.path() + "/program.sqlite", "--password-rounds", "1000", "--log"},
        "segreto-del-log-1"};
    ASSERT_GT(program.port(), 0) << program.firstLine();
    {
        // The client lives in its own block, so its connection is closed before the program is
        // told to stop.
        httplib::Client http{"127.0.0.1", program.port()};
        http.set_read_timeout(30);
        const std::string form{"application/x-www-form-urlencoded"};
        const auto right =
            http.Post("/webservice/authClientLoginXml.aspx",
                      "lang=2&action=login&client_login=demo&client_pwd=segreto-del-log-1", form);
        ASSERT_TRUE(right);
        EXPECT_NE(right->body.find("<client>"), std::string::npos);
        // A wrong password is also answered with 200, as the expected log shows, so the status in
        // the log does not tell a failed login from a good one.
        http.Post("/webservice/authClientLoginXml.aspx",
                  "lang=2&action=login&client_login=demo&client_pwd=sbagliata-del-log-2", form);
        http.Post("/account/reset",
                  "token=" + std::string(48, 'a') + "&password=nuova-del-log-3&password_confirm=x", form);
        http.Get("/account/reset?token=" + std::string(48, 'b'));
        // The padding takes the body past 70000 bytes, which is answered with 413. A refused
        // request must still get its log line.
        http.Post("/webservice/contLabelXml.aspx", "lang=2&lbls=%7ClblZone&pad=" + std::string(70000, 'c'),
                  form);
    }
    program.stop();
    const std::string log{program.rest()};
    // The whole text is compared, so an extra line or a query left on the reset path would fail.
    EXPECT_EQ(log, "POST /webservice/authClientLoginXml.aspx 200\n"
                   "POST /webservice/authClientLoginXml.aspx 200\n"
                   "POST /account/reset 400\n"
                   "GET /account/reset 200\n"
                   "POST /webservice/contLabelXml.aspx 413\n");
    // Short fragments also catch a secret that was cut: four repeated letters are enough to betray
    // the 48-letter tokens and the padding.
    for (const char* secret : {"segreto", "sbagliata", "nuova", "client_pwd", "password", "token", "aaaa",
                               "bbbb", "cccc", "lang="}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

// Covers an option joined to its value by an equals sign, an option without its value and an
// unknown option. Status 2 is told apart from 127, which the child returns when the program could
// not be run.
TEST(ServiceProgram, BadUsageExitsWithTwo) {
    if (!std::filesystem::exists(programPath())) {
        GTEST_SKIP() << programPath() << " is not built";
    }
    const std::string program{programPath()};
    for (const char* flag : {"--port=80", "--port", "--nonsense"}) {
        const pid_t child{fork()};
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Keeps what the child writes to standard error out of the test output.
            std::freopen("/dev/null", "w", stderr);
            execl(program.c_str(), program.c_str(), flag, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status{0};
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << flag;
        EXPECT_EQ(WEXITSTATUS(status), 2) << flag;
    }
}

} // namespace
} // namespace svctest
