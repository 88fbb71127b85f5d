#pragma once
#include "engine/render/picture_check.h"
#include "engine/render/sdl_handles.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct CheckedPicture {
    std::string bytes;
    PictureCheck check;
};

// A picture file's bytes, read only when the file is within the size cap, and checked (checkPicture);
// nothing, with the reason in `refusal`, when it is not read or not taken.
std::optional<CheckedPicture> readPictureFile(const std::string& path, std::string& refusal);

// Three bytes a pixel are widened to the four a texture takes; done ahead, that work leaves the drawing
// frame.
SurfacePtr textureLayout(SurfacePtr surface);

// A picture file decoded from the very bytes that were checked, by the decoder of the format they were
// checked as; nullptr when refused (the reason in `refusal`) or when decoding fails.
SurfacePtr decodePictureFile(const std::string& path, std::string& refusal);

struct DecodedPicture {
    SurfacePtr surface;
    std::string refusal;
};

// Pictures decoded ahead of their first draw: the first screen's, while the window and its renderer are being
// made. Natively on a worker thread (decoding needs no video call, so it can run beside them; the texture is
// still made on the thread that draws); in the browser by the browser's own image decoder, off the page's
// thread, from the same checked bytes. Opaque pictures are also widened to four bytes a pixel there, the
// layout a texture takes, so the first frame does not convert them either. Everything but the decoding runs
// on the thread that made it.
class PicturePrefetch {
public:
    explicit PicturePrefetch(std::vector<std::string> paths);
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // Natively, waits until every picture is decoded. A page cannot wait: in the browser a picture whose
    // decoding has not ended by its first draw is decoded by that draw, as without a prefetch.
    void finish();
    // Whether a picture not yet taken is still being decoded.
    bool decoding() const;
    // The picture of a path given to the constructor (after finish()); nothing for any other path, or once
    // taken, or (in the browser) when the browser's decoder has not given it: the caller then decodes the
    // file itself, and refuses it for the same reasons.
    std::optional<DecodedPicture> take(const std::string& path);

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

} // namespace eng
