#include "engine/device/web_storage.h"

#include <emscripten.h>

// The page side is Module.soggiornoTempStorage (web_storage.pre.js).
// clang-format off
EM_JS(void, soggiornoPersistTemp, (), {
    Module.soggiornoTempStorage.save();
});
// clang-format on

namespace eng {

void persistTempFolderSoon() {
    soggiornoPersistTemp();
}

} // namespace eng
