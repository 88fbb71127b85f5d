#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/net/http_client.h"

namespace nettest {

// Pumps until the condition holds. The bound only keeps a broken client from hanging the suite; no test
// asserts on how long anything took.
inline bool pumpUntil(eng::HttpClient& http, const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds{30};
    while (std::chrono::steady_clock::now() < giveUp) {
        http.pump();
        if (condition()) {
            return true;
        }
        http.wait(20);
    }
    return condition();
}

inline bool pumpUntilIdle(eng::HttpClient& http) {
    return pumpUntil(http, [&http] { return http.inFlight() == 0; });
}

// A fresh folder under the system's temporary directory, removed with the object.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() / ("soggiorno-net-" + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string path() const { return path_.string(); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator{path_}) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path path_;
};

} // namespace nettest
