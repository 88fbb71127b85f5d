#pragma once
// Browser build only: pictures decoded by the browser's own image decoder, off the page's thread, from the
// bytes the engine has read and checked (web_pictures.pre.js). Only pictures the browser gives exactly as the
// engine's decoder does are taken: 8-bit colour PNGs without transparency (the large backgrounds among them).
// Where there is an alpha channel the browser's colours can be one step off in half-transparent pixels. A
// picture not taken, one the browser fails on, or one not decoded when it is needed is left to the engine's
// own decoder, which checks and refuses it as it always does.
#include "engine/render/picture_check.h"
#include "engine/render/sdl_handles.h"

#include <optional>
#include <string>

namespace eng {

class BrowserPictureDecode {
public:
    // Reads and checks the file; nothing when it is not taken (see above) or refused.
    static std::optional<BrowserPictureDecode> start(const std::string& path);
    ~BrowserPictureDecode();
    BrowserPictureDecode(BrowserPictureDecode&& other) noexcept;
    BrowserPictureDecode& operator=(BrowserPictureDecode&& other) noexcept;
    BrowserPictureDecode(const BrowserPictureDecode&) = delete;
    BrowserPictureDecode& operator=(const BrowserPictureDecode&) = delete;

    bool decoding() const;
    // The picture, as the engine's decoder would give it (no alpha channel: drawn as a plain copy), once it
    // is decoded and has the size its header declares; nullptr otherwise. Once only.
    SurfacePtr take();

private:
    BrowserPictureDecode(int id, const PictureCheck& check);

    int id_{0};
    PictureCheck check_;
};

} // namespace eng
