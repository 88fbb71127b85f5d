#pragma once
#include "engine/render/sdl_handles.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng {

// A picture file decoded from the very bytes that were checked, by the decoder of the format they were
// checked as; nullptr when refused (the reason in `refusal`) or when decoding fails.
SurfacePtr decodePictureFile(const std::string& path, std::string& refusal);

struct DecodedPicture {
    SurfacePtr surface;
    std::string refusal;
};

// Pictures decoded on a worker thread ahead of their first draw: the first screen's, while the window and
// its renderer are being made. Decoding needs no video call, so it can run beside them; the texture is still
// made on the thread that draws. Opaque pictures are also widened to four bytes a pixel there, the layout a
// texture takes, so the first frame does not convert them either. Everything but the worker runs on the
// thread that made it.
class PicturePrefetch {
public:
    explicit PicturePrefetch(std::vector<std::string> paths);
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // Waits until every picture is decoded.
    void finish();
    // The picture of a path given to the constructor (after finish()); nothing for any other path, or once
    // taken.
    std::optional<DecodedPicture> take(const std::string& path);

private:
    struct Item {
        std::string path;
        DecodedPicture picture;
        bool taken{false};
    };

    std::vector<Item> items_;
    std::thread worker_;
};

} // namespace eng
