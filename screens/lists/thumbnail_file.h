#pragma once
#include <filesystem>
#include <string_view>

namespace app::lists {

// Whether the bytes at the start of a text are those of a picture format the app decodes (JPEG, PNG, GIF,
// WebP). A thumbnail answer that is anything else (an error page) is no thumbnail.
bool hasPictureSignature(std::string_view head);

// The file can be opened and starts like a picture.
bool isPictureFile(const std::filesystem::path& path);

} // namespace app::lists
