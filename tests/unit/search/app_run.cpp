/*
 * Runs the built program as a child process on a script and turns what it prints into data a test
 * can query. runAppScript() puts the script in a temporary folder, spawns the program with its
 * output sent to files there, waits for it to end, reads the files back and removes the folder.
 * readDumps() splits that output into screens, and textNear() finds a label on one of them by
 * position.
 */
#include "tests/unit/search/app_run.h"

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace app::testing_support {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in{path, std::ios::binary};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parent's environment with TZ replaced.
std::vector<std::string> childEnvironment(const std::string& timeZone) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: TZ=UTC is dropped, while MYTZ=1 is kept.
        if (std::string{*entry}.rfind("TZ=", 0) != 0) {
            env.emplace_back(*entry);
        }
    }
    env.push_back("TZ=" + timeZone);
    env.emplace_back("SDL_VIDEODRIVER=dummy");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    return env;
}

// The result points into the strings of texts, so that vector must outlive it and stay unchanged.
// The closing null pointer is how posix_spawn finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) {
        out.push_back(text.data());
    }
    out.push_back(nullptr);
    return out;
}

} // namespace

AppRun runAppScript(const std::string& script, const std::string& timeZone) {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/soggiorno-flow-XXXXXX";
    const char* made = mkdtemp(pattern);
    AppRun run;
    if (made == nullptr) {
        run.err = "no temporary folder";
        return run;
    }
    const std::filesystem::path dir{made};
    std::filesystem::create_directories(dir / "temp");
    {
        // The inner scope closes the stream, so the script is on disk before the child opens it.
        std::ofstream file{dir / "script.flow"};
        file << script;
    }
    const std::string program = std::string{SOGGIORNO_BIN_DIR} + "/soggiorno";
    std::vector<std::string> args{program,
                                  "--demo",
                                  "--headless",
                                  "--script",
                                  (dir / "script.flow").string(),
                                  "--temp",
                                  (dir / "temp").string(),
                                  "--shots",
                                  dir.string()};
    std::vector<std::string> env = childEnvironment(timeZone);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);

    const std::string outPath = (dir / "stdout.txt").string();
    const std::string errPath = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With files instead of pipes, the parent can simply wait for the exit: there is no pipe
    // buffer that could fill up and block the child.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid{0};
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status{0};
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit status and is reported as -1, which is also the
        // value left when the program could not be started.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        run.err = "could not start " + program;
    }
    run.out = readFile(outPath);
    // Appended, so that a start failure message set above is kept.
    run.err += readFile(errPath);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return run;
}

std::vector<std::vector<DumpLine>> readDumps(const std::string& out) {
    std::vector<std::vector<DumpLine>> dumps;
    std::istringstream lines{out};
    std::string line;
    while (std::getline(lines, line)) {
        const size_t open = line.find(" \"");
        const size_t close = line.rfind('"');
        // The label runs from the first quote after a space to the last quote on the line, so it
        // may contain quotes itself. A line with a single quote has close equal to open + 1 and is
        // skipped; an empty label, as in text "" 1 2 3 4, passes.
        if (open == std::string::npos || close <= open + 1) {
            continue;
        }
        DumpLine entry;
        entry.kind = line.substr(0, open);
        entry.label = line.substr(open + 2, close - open - 2);
        std::istringstream numbers{line.substr(close + 1)};
        if (!(numbers >> entry.x >> entry.y >> entry.w >> entry.h)) {
            continue;
        }
        if (entry.kind == "image" && entry.label == "img_bg_main.png") {
            dumps.emplace_back();
        }
        // Lines before the first main background belong to no dump and are dropped.
        if (!dumps.empty()) {
            dumps.back().push_back(entry);
        }
    }
    return dumps;
}

std::string textNear(const std::vector<DumpLine>& dump, float x, float y, float rx, float ry) {
    for (const DumpLine& line : dump) {
        // The limits are inclusive and the first match in dump order wins. A text at x 100 with
        // width 60 has its centre at 130, so it matches x 140 with rx 20.
        if (line.kind == "text" && std::abs(line.centreX() - x) <= rx && std::abs(line.centreY() - y) <= ry) {
            return line.label;
        }
    }
    return {};
}

} // namespace app::testing_support
