#pragma once
#include "engine/display/image.h"
#include "engine/render/opaque_inside.h"
#include "engine/render/picture_decode.h"
#include "engine/render/sdl_handles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace eng {

struct ImageTexture {
    SDL_Texture* texture{nullptr};
    int width{0}; // pixels of the file loaded
    int height{0};
    bool hiRes{false}; // the "@2" variant was loaded
    // Of a large picture with alpha: its texels that are all opaque, which a draw need not blend.
    TexelBox opaque;
};

// Image files as textures of one SDL renderer. Resources live in the images folder (with "@2" variants) and
// never change; files of the temporary folder may be written again (downloads), so those entries are checked
// against the file's size and time now and then. A file that cannot be loaded writes one console line and
// draws nothing.
class ImageCache {
public:
    explicit ImageCache(SDL_Renderer* renderer) : renderer_{renderer} {}
    void setDirs(std::string imagesDir, std::string tempDir);
    const std::string& imagesDir() const { return imagesDir_; }
    // The texture for a file, or nullptr. wantHiRes: use the "@2" variant when there is one.
    const ImageTexture* get(const std::string& file, ImageSource source, bool wantHiRes, uint64_t frame);
    // Drops textures not used for a while once the cache holds more than its budget.
    void trim(uint64_t frame);
    // Drops the textures the given frame did not draw (a screen was left). Failed files stay known, so they
    // are not reported again.
    void releaseUnused(uint64_t frame);
    void clear() { entries_.clear(); }
    // Pictures decoded ahead (see PicturePrefetch): their first load takes them instead of decoding.
    void setPrefetch(std::unique_ptr<PicturePrefetch> prefetch) { prefetch_ = std::move(prefetch); }
    // True while pictures decoded ahead are still being decoded (in the browser: by its own decoder).
    bool decodingAhead() const;

    // Where "@2" variants that are not in the images folder can come from (the browser build fetches them
    // from beside the page, so the preloaded data holds only the 1x images). Asked once per name when a
    // hi-res variant is wanted and missing; the 1x image is drawn meanwhile. done(true, ...) means the file
    // now stands in the images folder; `decoded`, when not null, is its picture decoded already (its first
    // load takes it instead of decoding the file). Without a fetcher (native builds) a missing variant simply
    // falls back to 1x.
    using VariantFetched = std::function<void(bool arrived, SurfacePtr decoded)>;
    using VariantFetcher = std::function<void(const std::string& fileName, VariantFetched done)>;
    void setVariantFetcher(VariantFetcher fetcher) { fetcher_ = std::move(fetcher); }
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    // Textures made so far: a new texture may take the address of a freed one, so a frame that looks the
    // same by its texture pointers is the same only when this has not moved.
    uint64_t created() const { return created_; }

    // A phone's share for pictures: the screen shown holds far less (a gallery's photos, a list's
    // thumbnails).
    static constexpr size_t budgetBytes = 32u << 20;
    static constexpr uint64_t recheckFrames = 30;

private:
    // Which file of a name: the images folder's, its "@2" variant, or the temporary folder's.
    enum class Variant : std::uint8_t { Base, HiRes, Download };
    struct Key {
        Variant variant{Variant::Base};
        std::string name;
        // Spelled out: the browser build's standard library has no three-way comparison of strings.
        bool operator==(const Key&) const = default;
        bool operator<(const Key& o) const { return std::tie(variant, name) < std::tie(o.variant, o.name); }
    };
    struct KeyView {
        Variant variant;
        std::string_view name;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.variant, k.name}); }
        std::size_t operator()(const KeyView& k) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return a.variant == b.variant && std::string_view{a.name} == std::string_view{b.name};
        }
    };
    struct Entry {
        TexturePtr texture;
        ImageTexture info;
        bool ok{false};
        bool reported{false};
        int64_t fileTime{0};
        uintmax_t fileSize{0};
        uint64_t checkedFrame{0};
        uint64_t usedFrame{0};
        size_t bytes{0};
        std::string refusal; // why the picture check refused the file, when it did
    };
    static std::string notLoadedLine(const std::string& file, const Entry& e);
    std::string pathOf(Variant variant, const std::string& file) const;
    Entry& lookup(Variant variant, const std::string& file, bool recheck, uint64_t frame);
    void load(Entry& e, const std::string& path);
    void fetchVariant(const std::string& file);

    SDL_Renderer* renderer_;
    std::string imagesDir_;
    std::string tempDir_;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> entries_;
    std::unordered_map<std::string, bool> refusedNames_;
    VariantFetcher fetcher_;
    std::unordered_map<std::string, bool> askedVariants_;
    std::unique_ptr<PicturePrefetch> prefetch_;
    std::unordered_map<std::string, SurfacePtr> decodedVariants_; // by path, until first loaded
    std::shared_ptr<int> alive_{std::make_shared<int>(0)};
    size_t bytes_{0};
    uint64_t created_{0};
};

} // namespace eng
