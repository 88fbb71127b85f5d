#include "engine/device/web_storage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, soggiornoPersistTemp, (), {
    var state = Module.soggiornoPersist || (Module.soggiornoPersist = { running: false, again: false });
    if (state.running) {
        state.again = true;
        return;
    }
    state.running = true;
    var write = function() {
        FS.syncfs(false, function(error) {
            if (error) console.log("temp: the photo cache could not be saved in the browser's storage");
            if (state.again) {
                state.again = false;
                write();
            } else {
                state.running = false;
            }
        });
    };
    write();
});
// clang-format on

namespace eng {

void persistTempFolderSoon() {
    soggiornoPersistTemp();
}

} // namespace eng
