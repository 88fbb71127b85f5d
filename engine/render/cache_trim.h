#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The texture caches' trimming: their entries (a map of key to an entry with `usedFrame` and `bytes`) and a
// running byte count go down together.
namespace eng {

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
