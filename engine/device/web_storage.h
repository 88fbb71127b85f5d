#pragma once

namespace eng {

// The browser build's temporary folder (the photo cache) lives in the page's persistent storage (IndexedDB),
// so photos fetched on one visit are there on the next. The page mounts it and reads it back before the
// program starts (web_storage.pre.js, which names the same folder). Only in the browser build.
inline constexpr const char* persistentTempDir = "/soggiorno-temp";

// Asks for the folder to be written back to the storage: at most one read or write runs at a time, and writes
// asked for while one runs are folded into one more after it. A write that fails is reported with its reason
// and tried again (shortly, and with the next write asked for).
void persistTempFolderSoon();

} // namespace eng
