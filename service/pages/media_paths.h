#pragma once

#include <string>

namespace svc {

// Photo numbers are 1..36. The path that answers carry is "photo_NN.jpg"; the app puts a size
// folder in front of it ("/cache/177x99/photo_NN.jpg") and the service maps that to the file
// "photo_NN_177x99.jpg" of the photo folder.
inline constexpr int kPhotoCount{36};

std::string photoPath(int picture);
std::string listThumbnailUrl(const std::string& publicUrl, int picture);

} // namespace svc
