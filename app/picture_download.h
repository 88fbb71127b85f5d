#pragma once
#include "engine/net/http_client.h"

#include <string>

namespace app {

// A download that is to be drawn as a picture arrived whole and is one the engine decodes (PNG or JPEG by
// its first bytes, within the picture bounds). Otherwise it failed: "Network error - download failed" on the
// console (after the refusal's own line), and a refused file is removed from the temporary folder.
bool pictureArrived(const eng::DownloadResult& result);

// A picture kept in the temporary folder by an earlier visit counts only when the engine would decode it.
bool cachedPictureUsable(const std::string& path);

} // namespace app
