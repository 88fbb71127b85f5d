/*
 * Builds pictures in memory as strings. PNG output is assembled from checksummed chunks whose
 * pixel data zlib compresses, while JPEG output is a fixed run of segments with the size written
 * in. The size a PNG header declares and the number of rows really compressed are separate inputs,
 * so one builder yields both whole and cut-short pictures.
 */
#include "tests/support/picture_bytes.h"

#include <vector>

#include <zlib.h>

namespace test {
namespace {

// Emits the highest byte first: 640 in 4 bytes goes out as 00 00 02 80. With 2 bytes, anything
// above 65535 loses its upper bits.
void appendBigEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()), 4);
    // The checksum covers the type and the data but not the length, so these two are joined before
    // it is computed.
    const std::string typed = std::string{type, 4} + data;
    out += typed;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    appendBigEndian(out, static_cast<std::uint32_t>(crc), 4);
}

// Rows of filter byte 0 and transparent black pixels, compressed row by row so memory stays small.
std::string compressedRows(std::uint32_t width, std::uint32_t height) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // One filter byte plus four bytes per pixel: width 2 gives 9 zero bytes.
    const std::vector<Bytef> row(std::size_t{width} * 4 + 1, 0);
    std::string out;
    std::vector<Bytef> buffer(1 << 16);
    for (std::uint32_t y = 0; y < height; ++y) {
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer may mean that more output is pending, so deflate runs again
        // until it leaves room.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

std::string pngWithRows(std::uint32_t width, std::uint32_t height, std::uint32_t rows) {
    std::string out{"\x89PNG\r\n\x1A\n", 8};
    std::string header;
    appendBigEndian(header, width, 4);
    appendBigEndian(header, height, 4);
    header += std::string{"\x08\x06\x00\x00\x00", 5}; // 8 bits, RGBA, deflate, adaptive, not interlaced
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", compressedRows(width, rows));
    appendChunk(out, "IEND", "");
    return out;
}

} // namespace

std::string pngBytes(std::uint32_t width, std::uint32_t height) {
    return pngWithRows(width, height, height);
}

std::string declaredPngBytes(std::uint32_t width, std::uint32_t height) {
    return pngWithRows(width, height, height == 0 ? 0 : 1);
}

std::string jpegHeaderBytes(std::uint32_t width, std::uint32_t height, unsigned char frameMarker) {
    std::string out{"\xFF\xD8", 2};
    out += std::string{"\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18};
    out += std::string{"\xFF\xC4\x00\x05\x00\x00\x00", 7}; // a table segment, in the frame markers' range
    out += std::string{"\xFF", 1};
    out.push_back(static_cast<char>(frameMarker));
    out += std::string{"\x00\x11\x08", 3}; // length 17, precision 8
    // A JPEG frame header puts the height before the width, the reverse of IHDR.
    appendBigEndian(out, height, 2);
    appendBigEndian(out, width, 2);
    out += std::string{"\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10};
    out += std::string{"\xFF\xD9", 2};
    return out;
}

} // namespace test
