/*
 * Builds photo paths with a two-digit number, so picture 7 becomes photo_07.jpg, and the full
 * address of its list thumbnail.
 */
#include "service/pages/media_paths.h"

#include <cstdio>

namespace svc {

std::string photoPath(int picture) {
    char buffer[24]{};
    std::snprintf(buffer, sizeof buffer, "photo_%02d.jpg", picture);
    return buffer;
}

std::string listThumbnailUrl(const std::string& publicUrl, int picture) {
    return publicUrl + "/cache/185x95/" + photoPath(picture);
}

} // namespace svc
