// From process start to the search form on loopback: runs build/bin/soggiorno (beside this program) with
// `--demo --headless` and a script that waits for the search form, several times, and prints the medians.
//
// The budget is the fixed waits plus at most 150 ms. The only fixed wait on the way is the 500 ms timer after
// the labels arrive (the splash screen itself waits only for real work: the connectivity check and the style
// and label downloads). Headless runs on virtual time, so that timer costs no real 500 ms, only the real time
// of the frames that pass in it, run back to back. Those frames are measured by a second script that waits
// 500 ms more on the form, and taken off: what is left is what start-up costs beyond its fixed waits.
// (Headless frames are walked but not painted; in a window the frames of the wait are painted inside the wait
// itself.)
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int warmRuns = 15;
constexpr double budgetMs = 150;
constexpr int passEndWaitMs = 500;
constexpr int runLimitMs = 60000; // a run that takes longer is ended and counts as failed
// A text of the search form that is there on every visit: the search button's caption contains it.
constexpr const char* formText = "Search";

// The script steps. `dump` after the wait prints the visible objects at once, so the moment the form's first
// line reaches us is the moment the form was reached.
std::string formScript() {
    return std::string{"until \""} + formText + "\" 20000\ndump\n";
}
std::string formAndWaitScript() {
    return std::string{"until \""} + formText + "\" 20000\nwait " + std::to_string(passEndWaitMs) +
           "\ndump\n";
}

struct RunResult {
    bool ok{false};
    double formMs{0};  // from the spawn to the first dumped line of the form
    double wholeMs{0}; // from the spawn to the exit
    std::string why;
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool isFormLine(const std::string& line) {
    return line.rfind("text \"", 0) == 0 && line.find(formText) != std::string::npos;
}

std::string readSmallFile(const fs::path& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(0, 2000) : text;
}

// Spawns the app (argument vector, no shell) with standard output on a pipe and standard error in a file.
std::optional<pid_t> spawnApp(const std::vector<std::string>& args, int stdoutFd, int pipeReadFd,
                              const fs::path& stderrFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeReadFd);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return std::nullopt;
    }
    return pid;
}

// Reads the app's standard output until it closes, noting when the first line of the form arrives. False when
// the run went over its time limit.
bool watchOutput(int fd, Clock::time_point start, RunResult& result) {
    std::string pending;
    bool formSeen = false;
    char buffer[4096];
    while (true) {
        const int left = runLimitMs - static_cast<int>(msSince(start));
        if (left <= 0) {
            return false;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, left);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return true; // closed: the app has ended (or is ending)
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!formSeen && isFormLine(line)) {
                formSeen = true;
                result.formMs = msSince(start);
            }
        }
        // Lines past the form are not kept.
        if (formSeen) {
            pending.clear();
        }
    }
}

RunResult runApp(const fs::path& app, const fs::path& script, const fs::path& appTemp,
                 const fs::path& errors) {
    RunResult result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        result.why = "no pipe";
        return result;
    }
    const std::vector<std::string> args{app.string(),    "--demo", "--headless",    "--script",
                                        script.string(), "--temp", appTemp.string()};
    const Clock::time_point start = Clock::now();
    const std::optional<pid_t> pid = spawnApp(args, fds[1], fds[0], errors);
    close(fds[1]);
    if (!pid) {
        close(fds[0]);
        result.why = "cannot start " + app.string();
        return result;
    }
    const bool inTime = watchOutput(fds[0], start, result);
    close(fds[0]);
    if (!inTime) {
        kill(*pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.wholeMs = msSince(start);
    if (!inTime) {
        result.why = "no end within " + std::to_string(runLimitMs / 1000) + " s";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.why = "the script failed: " + readSmallFile(errors);
    } else if (result.formMs <= 0) {
        result.why = "the form's text never came";
    } else {
        result.ok = true;
    }
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

fs::path appBeside(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        self = fs::absolute(argv0, ec);
    }
    return self.parent_path() / "soggiorno";
}

// A private folder for the scripts and the app's temporary folder (its demo database and downloads).
std::optional<fs::path> makeWorkDir() {
    std::string pattern = (fs::temp_directory_path() / "soggiorno-bench-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return std::nullopt;
    }
    return fs::path{pattern};
}

bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

int fail(const fs::path& work, const std::string& why) {
    std::fprintf(stderr, "bench_startup: %s\n", why.c_str());
    std::error_code ec;
    fs::remove_all(work, ec);
    return 1;
}

} // namespace

int main(int /*argc*/, char** argv) {
    const fs::path app = appBeside(argv[0]);
    if (!fs::exists(app)) {
        std::fprintf(stderr, "bench_startup: no app at %s (build the soggiorno target)\n", app.c_str());
        return 1;
    }
    const std::optional<fs::path> work = makeWorkDir();
    if (!work) {
        std::fprintf(stderr, "bench_startup: cannot make a work folder\n");
        return 1;
    }
    const fs::path formOnly = *work / "form.script";
    const fs::path formAndWait = *work / "form-wait.script";
    const fs::path appTemp = *work / "app";
    const fs::path errors = *work / "stderr.txt";
    if (!writeFile(formOnly, formScript()) || !writeFile(formAndWait, formAndWaitScript())) {
        return fail(*work, "cannot write the scripts");
    }

    // The first start seeds the demo database in the fresh temporary folder; later starts find it there.
    const RunResult first = runApp(app, formOnly, appTemp, errors);
    if (!first.ok) {
        return fail(*work, "first start: " + first.why);
    }
    std::vector<double> formMs;
    std::vector<double> wholeMs;
    std::vector<double> waitFramesMs;
    for (int run = 0; run < warmRuns; ++run) {
        const RunResult plain = runApp(app, formOnly, appTemp, errors);
        const RunResult waited = runApp(app, formAndWait, appTemp, errors);
        if (!plain.ok || !waited.ok) {
            return fail(*work, plain.ok ? waited.why : plain.why);
        }
        formMs.push_back(plain.formMs);
        wholeMs.push_back(plain.wholeMs);
        waitFramesMs.push_back(waited.formMs - plain.formMs);
    }
    std::error_code ec;
    fs::remove_all(*work, ec);

    const double toForm = median(formMs);
    // Below the noise the difference can come out negative; nothing is taken off then.
    const double waitFrames = median(waitFramesMs);
    const double beyond = toForm - std::max(0.0, waitFrames);
    std::printf("startup: %s --demo --headless, loopback, median of %d runs\n", app.c_str(), warmRuns);
    std::printf("startup:   first start (demo database seeded)  to the form %7.1f ms, whole run %7.1f ms\n",
                first.formMs, first.wholeMs);
    std::printf("startup:   to the search form                  %7.1f ms real\n", toForm);
    std::printf("startup:   whole run to exit                   %7.1f ms real\n", median(wholeMs));
    std::printf(
        "startup:   fixed waits: %d ms after the labels (virtual time); its frames cost %.1f ms real\n",
        passEndWaitMs, waitFrames);
    std::printf("startup:   beyond the fixed waits %.1f ms (budget %.0f ms): %s\n", beyond, budgetMs,
                beyond <= budgetMs ? "within" : "OVER");
    return 0;
}
