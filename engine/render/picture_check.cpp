#include "engine/render/picture_check.h"

#include <algorithm>
#include <fstream>

namespace eng {
namespace {

constexpr std::string_view pngSignature{"\x89PNG\r\n\x1A\n", 8};
constexpr std::string_view jpegStart{"\xFF\xD8", 2};
constexpr std::string_view pngHeaderChunk{"\0\0\0\x0DIHDR", 8}; // IHDR, 13 bytes long
// A JPEG's frame header may follow metadata segments; past this many, it is no picture we take.
constexpr int maxJpegSegments{256};
constexpr std::size_t firstReadBytes{16u << 10};

PictureCheck refused(std::string why) {
    PictureCheck check;
    check.refusal = std::move(why);
    return check;
}

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

PictureCheck bounded(PictureFormat format, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) {
        return refused("no pixels declared");
    }
    if (width > maxPictureSide || height > maxPictureSide ||
        std::uint64_t{width} * height > maxPicturePixels) {
        return refused(std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
                       std::to_string(maxPictureSide) + " x " + std::to_string(maxPictureSide));
    }
    PictureCheck check;
    check.ok = true;
    check.format = format;
    check.width = width;
    check.height = height;
    return check;
}

// The signature, then the first chunk, which must be IHDR: width and height first.
PictureCheck checkPng(std::string_view bytes) {
    const std::size_t chunk = pngSignature.size();
    if (bytes.size() < chunk + pngHeaderChunk.size() + 8 ||
        bytes.substr(chunk, pngHeaderChunk.size()) != pngHeaderChunk) {
        return refused("PNG without its header");
    }
    const std::size_t fields = chunk + pngHeaderChunk.size();
    return bounded(PictureFormat::Png, bigEndian(bytes, fields, 4), bigEndian(bytes, fields + 4, 4));
}

bool isFrameHeader(unsigned char marker) {
    // SOF0..SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool standsAlone(unsigned char marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// After SOI, segment by segment up to the frame header: precision, height, width.
PictureCheck checkJpeg(std::string_view bytes) {
    std::size_t at = jpegStart.size();
    for (int segment = 0; segment < maxJpegSegments; ++segment) {
        if (at >= bytes.size() || static_cast<unsigned char>(bytes[at]) != 0xFF) {
            return refused("JPEG without a frame header");
        }
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) { // fill bytes
            ++at;
        }
        if (at >= bytes.size()) {
            return refused("JPEG without a frame header");
        }
        const auto marker = static_cast<unsigned char>(bytes[at++]);
        if (standsAlone(marker)) {
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) {
            return refused("JPEG without a frame header");
        }
        const std::uint32_t length = bigEndian(bytes, at, 2);
        if (length < 2) {
            return refused("JPEG with a broken segment");
        }
        if (isFrameHeader(marker)) {
            if (length < 7 || at + 7 > bytes.size()) {
                return refused("JPEG with a broken frame header");
            }
            return bounded(PictureFormat::Jpeg, bigEndian(bytes, at + 5, 2), bigEndian(bytes, at + 3, 2));
        }
        at += length;
    }
    return refused("JPEG without a frame header");
}

} // namespace

PictureCheck checkPicture(std::string_view bytes) {
    if (bytes.substr(0, pngSignature.size()) == pngSignature) {
        return checkPng(bytes);
    }
    if (bytes.substr(0, jpegStart.size()) == jpegStart) {
        return checkJpeg(bytes);
    }
    return refused("not a PNG or JPEG picture");
}

PictureCheck checkPictureFile(const std::string& path) {
    std::ifstream file{path, std::ios::binary};
    if (!file.is_open()) {
        return refused("cannot be read");
    }
    // The same first bytes as one read of the whole limit, in growing steps: a thumbnail of a few kilobytes
    // is read in the first, and no buffer of the whole limit is cleared for it.
    std::string head;
    for (std::size_t step = firstReadBytes; head.size() < pictureHeaderBytes; step *= 2) {
        const std::size_t had = head.size();
        const std::size_t wanted = std::min(step, pictureHeaderBytes - had);
        head.resize(had + wanted);
        file.read(head.data() + had, static_cast<std::streamsize>(wanted));
        const auto got = static_cast<std::size_t>(file.gcount());
        head.resize(had + got);
        if (got < wanted) {
            break;
        }
    }
    return checkPicture(head);
}

} // namespace eng
