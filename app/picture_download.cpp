#include "app/picture_download.h"

#include "engine/device/console.h"
#include "engine/render/picture_check.h"

#include <filesystem>
#include <string_view>

namespace app {

static_assert(eng::downloadHeadBytes >= eng::pictureHeaderBytes,
              "a download's head holds the picture's header");

bool pictureArrived(const eng::DownloadResult& result) {
    if (!result.isError) {
        // The bytes kept as they were written are what the check would read of the file: no second read.
        const eng::PictureCheck check =
            result.head.empty()
                ? eng::checkPictureFile(result.path)
                : eng::checkPicture(std::string_view{result.head}.substr(0, eng::pictureHeaderBytes));
        if (check.ok) {
            return true;
        }
        eng::console("picture refused: " + result.fileName + " (" + check.refusal + ")");
        std::error_code ignored;
        std::filesystem::remove(result.path, ignored);
    }
    eng::console("Network error - download failed");
    return false;
}

bool cachedPictureUsable(const std::string& path) {
    return eng::checkPictureFile(path).ok;
}

} // namespace app
