/*
 * Serves photo and video files from the folders named in the page context. Each route's pattern
 * picks out the digits, parseNumber turns them into bounded numbers, and the file path is put
 * together from those numbers. sendFile then reads the whole file into memory and answers with it.
 * A number out of range, an unlisted photo size and an unreadable file all end in the same
 * not-found answer.
 */
#include "service/form_fields.h"
#include "service/pages/answers.h"
#include "service/pages/media_paths.h"
#include "service/pages/pages.h"
#include "service/server/service_server.h"

#include <httplib.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace svc::pages {
namespace {

// The limit is inclusive: a file of exactly 32 MiB (33554432 bytes) is still served, one byte more
// is answered as not found.
constexpr std::size_t kMaxMediaBytes{32 * 1024 * 1024};

struct PhotoSize {
    int width{};
    int height{};
};

// The sizes the app asks for: list thumbnail, detail thumbnail, gallery photo.
constexpr std::array<PhotoSize, 3> kPhotoSizes{{{185, 95}, {177, 99}, {640, 360}}};

bool knownSize(int width, int height) {
    for (const auto& size : kPhotoSizes) {
        if (size.width == width && size.height == height) {
            return true;
        }
    }
    return false;
}

// Gives the whole file or nothing: a file that cannot be opened, is too large or comes up short
// while reading yields nullopt. An empty file yields an empty string.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream file{path, std::ios::binary};
    if (!file) {
        return std::nullopt;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size{file.tellg()};
    // tellg gives -1 on failure, so the sign is tested before the cast to an unsigned type. The
    // limit is tested before the string of that size is allocated.
    if (size < 0 || static_cast<std::size_t>(size) > kMaxMediaBytes) {
        return std::nullopt;
    }
    file.seekg(0, std::ios::beg);
    std::string content(static_cast<std::size_t>(size), '\0');
    if (!file.read(content.data(), size)) {
        return std::nullopt;
    }
    return content;
}

void sendFile(httplib::Response& response, const std::string& path, const char* type) {
    const auto content = readFile(path);
    if (!content) {
        answers::notFound(response);
        return;
    }
    response.status = 200;
    response.set_content(*content, type);
}

// The file name is made from the parsed numbers alone, never from the request's text.
void answerPhoto(const PageContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto width = parseNumber(request.matches[1].str(), 1, 9999);
    const auto height = parseNumber(request.matches[2].str(), 1, 9999);
    const auto picture = parseNumber(request.matches[3].str(), 1, kPhotoCount);
    // The route also lets one digit through, so photo_7.jpg parses as picture 7 and is refused
    // here by its length; only photo_07.jpg is answered.
    if (!width || !height || !picture || !knownSize(*width, *height) || request.matches[3].length() != 2) {
        answers::notFound(response);
        return;
    }
    // The longest name that gets this far, such as /photo_36_640x360.jpg, has 21 characters and
    // fits with its terminator.
    char name[48]{};
    std::snprintf(name, sizeof name, "/photo_%02d_%dx%d.jpg", *picture, *width, *height);
    sendFile(response, context.photoDir + name, "image/jpeg");
}

void answerVideo(const PageContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto estateId = parseNumber(request.matches[1].str(), 1, 999999999);
    if (!estateId) {
        answers::notFound(response);
        return;
    }
    sendFile(response, context.videoDir + "/estate_" + std::to_string(*estateId) + ".mp4", "video/mp4");
}

} // namespace

void addMediaPages(server::ServiceServer& server, PageContext& context) {
    server.Get(R"(/cache/(\d{1,4})x(\d{1,4})/photo_(\d{1,2})\.jpg)",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   answerPhoto(context, request, response);
               });
    // Nine digits at most keep the id within a 32-bit int.
    server.Get(R"(/video/estate_(\d{1,9})\.mp4)",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   answerVideo(context, request, response);
               });
}

} // namespace svc::pages
