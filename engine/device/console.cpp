#include "engine/device/console.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {

// The demo service shares the process on threads of its own; one lock keeps lines whole.
std::mutex& consoleMutex() {
    static std::mutex m;
    return m;
}

ConsoleSink& sink() {
    static ConsoleSink s;
    return s;
}

} // namespace

void console(std::string_view line) {
    const std::lock_guard<std::mutex> lock(consoleMutex());
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (sink()) {
        sink()(std::string(line));
    }
}

void setConsoleSink(ConsoleSink s) {
    const std::lock_guard<std::mutex> lock(consoleMutex());
    sink() = std::move(s);
}

} // namespace eng
