#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace eng::detail {

// A name that can only mean a file directly inside the temporary folder: not empty, at most 255 bytes,
// no '/', '\\', "..", control character, and no leading '.' (our partial files are hidden names).
bool isPlainFileName(std::string_view fileName);

// A download being written: bytes go to a hidden partial file beside the target, which replaces the
// target only on commit(). Anything not committed is removed, so a broken transfer leaves no file.
class DownloadFile {
public:
    DownloadFile(std::string dir, std::string fileName, std::uint64_t transferId);
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    bool open(std::string& error);
    // The first `limit` bytes written are kept as well (none unless asked).
    void keepHead(std::size_t limit) { headLimit_ = limit; }
    bool write(const char* data, std::size_t size);
    bool commit(std::string& error);
    void discard();

    const std::string& finalPath() const { return finalPath_; }
    std::size_t written() const { return written_; }
    std::string takeHead() { return std::move(head_); }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string partialPath_;
    std::string finalPath_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::size_t written_{0};
    std::string head_;
    std::size_t headLimit_{0};
    bool created_{false}; // the partial file exists and is ours to remove
};

} // namespace eng::detail
