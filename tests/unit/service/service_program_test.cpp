#include "tests/unit/service/service_test_support.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace svctest {
namespace {

std::string programPath() {
    return std::string{SOGGIORNO_BIN_DIR} + "/soggiorno-service";
}

// The standalone program: started with an argument vector, it prints its address, answers, and
// ends with status 0 on SIGTERM.
TEST(ServiceProgram, PrintsItsAddressServesAndStopsOnSigterm) {
    if (!std::filesystem::exists(programPath())) {
        GTEST_SKIP() << programPath() << " is not built";
    }
    TempDir dir{};
    const std::string program{programPath()};
    const std::string db{dir.path() + "/program.sqlite"};
    int output[2]{};
    ASSERT_EQ(pipe(output), 0);
    const pid_t child{fork()};
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execl(program.c_str(), program.c_str(), "--port", "0", "--db", db.c_str(), "--password-rounds",
              "1000", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    FILE* stream{fdopen(output[0], "r")};
    ASSERT_NE(stream, nullptr);
    char line[256]{};
    const bool gotLine{std::fgets(line, sizeof line, stream) != nullptr};
    const std::string text{line};
    const std::string prefix{"soggiorno-service listening on http://127.0.0.1:"};
    int port{0};
    if (gotLine && text.rfind(prefix, 0) == 0) {
        port = std::stoi(text.substr(prefix.size()));
    }
    EXPECT_GT(port, 0) << text;
    if (port > 0) {
        httplib::Client http{"127.0.0.1", port};
        const auto result = http.Get("/");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
    }
    kill(child, SIGTERM);
    int status{0};
    waitpid(child, &status, 0);
    std::fclose(stream);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ServiceProgram, BadUsageExitsWithTwo) {
    if (!std::filesystem::exists(programPath())) {
        GTEST_SKIP() << programPath() << " is not built";
    }
    const std::string program{programPath()};
    for (const char* flag : {"--port=80", "--port", "--nonsense"}) {
        const pid_t child{fork()};
        ASSERT_GE(child, 0);
        if (child == 0) {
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
