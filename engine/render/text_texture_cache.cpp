/*
 * Keeps one texture per drawn line, weight and pixel size. A lookup first empties the cache if the
 * font library's generation has moved, then finds or renders the line and stamps it with the frame
 * that trimming goes by.
 */
#include "engine/render/text_texture_cache.h"

#include "engine/render/cache_trim.h"
#include "engine/render/font_library.h"

namespace eng {

// Packs size and weight into one number: 20 gives 40 when regular and 41 when bold. Stored keys
// hash through this overload too, as lookups by view require.
std::size_t TextTextureCache::KeyHash::operator()(const KeyView& k) const {
    return hashOfKey(k.line,
                     static_cast<std::size_t>(k.pixelSize) * 2 + (k.weight == FontWeight::Bold ? 1 : 0));
}

const LineTexture* TextTextureCache::get(const std::string& line, FontWeight weight, int pixelSize,
                                         uint64_t frame) {
    if (line.empty()) {
        return nullptr;
    }
    // Lines drawn before the faces changed may hold missing-glyph boxes.
    if (const uint64_t generation = FontLibrary::instance().generation(); generation != generation_) {
        clear();
        generation_ = generation;
    }
    // Searching by view avoids copying the line; an owning key is built only on a miss.
    auto it = entries_.find(KeyView{pixelSize, weight, line});
    const bool inserted = it == entries_.end();
    if (inserted) {
        it = entries_.try_emplace(Key{pixelSize, weight, line}).first;
    }
    Entry& e = it->second;
    e.usedFrame = frame;
    if (inserted) {
        SurfacePtr surface = FontLibrary::instance().renderLine(line, weight, pixelSize);
        if (surface) {
            e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
            ++created_;
        }
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
            e.info = {e.texture.get(), surface->w, surface->h};
            e.bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
            bytes_ += e.bytes;
        }
    }
    // The pointer leads into the cache entry, so it is valid only until that entry is dropped or
    // the cache cleared.
    return e.texture ? &e.info : nullptr;
}

void TextTextureCache::trim(uint64_t frame) {
    dropUnused(entries_, bytes_, frame, keepFrames);
    // Age alone does not bound memory within the keepFrames window, hence the second pass against
    // the byte budget.
    shrinkToBudget(entries_, bytes_, budgetBytes, frame, [](const Entry&) { return true; });
}

void TextTextureCache::releaseUnused(uint64_t frame) {
    dropUnused(entries_, bytes_, frame, 0);
}

} // namespace eng
