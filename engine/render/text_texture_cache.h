#pragma once
#include "engine/display/text.h"
#include "engine/render/sdl_handles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace eng {

struct LineTexture {
    SDL_Texture* texture{nullptr};
    int width{0};
    int height{0};
};

// Rendered text lines (white, tinted when drawn) per text, weight and pixel size. Lines not drawn for a while
// are dropped, so scrolling through long lists does not grow memory without end.
class TextTextureCache {
public:
    explicit TextTextureCache(SDL_Renderer* renderer) : renderer_{renderer} {}
    // nullptr for an empty line or when no font can draw it.
    const LineTexture* get(const std::string& line, FontWeight weight, int pixelSize, uint64_t frame);
    void trim(uint64_t frame);
    // Drops what the given frame did not draw (a screen was left).
    void releaseUnused(uint64_t frame);
    void clear() { entries_.clear(), bytes_ = 0; }
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    // Textures made so far: a new texture may take the address of a freed one, so a frame that looks the
    // same by its texture pointers is the same only when this has not moved.
    uint64_t created() const { return created_; }

    static constexpr uint64_t keepFrames = 600;
    static constexpr size_t budgetBytes = 16u << 20;

private:
    struct Key {
        int pixelSize{0};
        FontWeight weight{FontWeight::Regular};
        std::string line;
        // Spelled out: the browser build's standard library has no three-way comparison of strings.
        bool operator==(const Key&) const = default;
        bool operator<(const Key& o) const {
            return std::tie(pixelSize, weight, line) < std::tie(o.pixelSize, o.weight, o.line);
        }
    };
    struct KeyView {
        int pixelSize;
        FontWeight weight;
        std::string_view line;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.pixelSize, k.weight, k.line}); }
        std::size_t operator()(const KeyView& k) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return a.pixelSize == b.pixelSize && a.weight == b.weight &&
                   std::string_view{a.line} == std::string_view{b.line};
        }
    };
    struct Entry {
        TexturePtr texture;
        LineTexture info;
        uint64_t usedFrame{0};
        size_t bytes{0};
    };
    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> entries_;
    size_t bytes_{0};
    uint64_t generation_{0};
    uint64_t created_{0};
};

} // namespace eng
