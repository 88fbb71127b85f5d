#include "engine/net/download_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace eng::detail {
namespace {

// Keeps partial names of two processes sharing one temporary folder apart.
const std::string& processToken() {
    static const std::string token = [] {
        std::random_device device;
        return std::to_string(device());
    }();
    return token;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') {
        return dir + name;
    }
    return dir + "/" + name;
}

} // namespace

bool isPlainFileName(std::string_view fileName) {
    if (fileName.empty() || fileName.size() > 255 || fileName.front() == '.') {
        return false;
    }
    if (fileName.find("..") != std::string_view::npos) {
        return false;
    }
    return std::none_of(fileName.begin(), fileName.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c == '/' || c == '\\' || c < 0x20 || c == 0x7F;
    });
}

DownloadFile::DownloadFile(std::string dir, std::string fileName, std::uint64_t transferId)
    : partialPath_{joinPath(dir, "." + fileName + "." + processToken() + "-" + std::to_string(transferId) +
                                     ".part")},
      finalPath_{joinPath(dir, fileName)} {}

DownloadFile::~DownloadFile() {
    discard();
}

bool DownloadFile::open(std::string& error) {
    // "x": never reuse or follow something that already stands under the partial name.
    file_.reset(std::fopen(partialPath_.c_str(), "wbx"));
    if (!file_) {
        error = "cannot create " + partialPath_ + ": " + std::strerror(errno);
        return false;
    }
    created_ = true;
    // The bytes come in blocks (up to 16 KB from libcurl, the whole body from a fetch): each goes out in one
    // write, where a buffer of its own would split a thumbnail in two.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    return true;
}

bool DownloadFile::write(const char* data, std::size_t size) {
    if (!file_ || std::fwrite(data, 1, size, file_.get()) != size) {
        return false;
    }
    if (head_.size() < headLimit_) {
        head_.append(data, std::min(size, headLimit_ - head_.size()));
    }
    written_ += size;
    return true;
}

bool DownloadFile::commit(std::string& error) {
    if (!file_) {
        error = "download file not open";
        return false;
    }
    const bool flushed = std::fflush(file_.get()) == 0;
    std::FILE* file = file_.release();
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) {
        error = "cannot write " + partialPath_;
        discard();
        return false;
    }
    if (std::rename(partialPath_.c_str(), finalPath_.c_str()) != 0) {
        error = "cannot rename to " + finalPath_ + ": " + std::strerror(errno);
        discard();
        return false;
    }
    created_ = false;
    return true;
}

void DownloadFile::discard() {
    file_.reset();
    if (created_) {
        std::remove(partialPath_.c_str());
        created_ = false;
    }
}

} // namespace eng::detail
