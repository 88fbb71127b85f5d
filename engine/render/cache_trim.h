#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

// The texture caches' trimming: their entries (a map of key to an entry with `usedFrame` and `bytes`) and a
// running byte count go down together.
namespace eng {

// The caches look their entries up on every draw: by a key of a few fields and a name, hashed and compared
// as they are (C++20's lookup by an equivalent type), so a draw builds no key string.
inline std::size_t hashOfKey(std::string_view name, std::size_t fields) {
    return std::hash<std::string_view>{}(name) ^ (fields * 0x9E3779B97F4A7C15ull);
}

// Drops every entry no frame has drawn for more than keepFrames frames.
template <class Map> void dropUnused(Map& entries, std::size_t& bytes, uint64_t frame, uint64_t keepFrames) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.usedFrame + keepFrames < frame) {
            bytes -= it->second.bytes;
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Over the budget: drops entries oldest first, never one this frame drew nor one `evictable` keeps, until the
// bytes are down to three quarters of the budget (so the next few new entries do not trim again at once).
template <class Map, class Evictable>
void shrinkToBudget(Map& entries, std::size_t& bytes, std::size_t budget, uint64_t frame,
                    Evictable evictable) {
    if (bytes <= budget) {
        return;
    }
    std::vector<std::pair<uint64_t, typename Map::key_type>> byAge;
    for (const auto& [key, e] : entries) {
        if (evictable(e) && e.usedFrame < frame) {
            byAge.emplace_back(e.usedFrame, key);
        }
    }
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, key] : byAge) {
        if (bytes <= budget * 3 / 4) {
            break;
        }
        auto it = entries.find(key);
        bytes -= it->second.bytes;
        entries.erase(it);
    }
}

} // namespace eng
