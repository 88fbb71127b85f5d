#include "app/picture_download.h"

#include "engine/device/console.h"
#include "engine/render/picture_check.h"

#include <filesystem>

namespace app {

bool pictureArrived(const eng::DownloadResult& result) {
    if (!result.isError) {
        const eng::PictureCheck check = eng::checkPictureFile(result.path);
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
