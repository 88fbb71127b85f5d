#pragma once

#include <cstdint>
#include <string>

namespace test {

// Pictures as bytes, for the checks made before decoding. Each declares its size in its header.

// A whole PNG: signature, IHDR (8-bit RGBA), one IDAT and IEND, with their checksums. Every row compresses
// to almost nothing, so a picture that declares a huge size stays a small file (a decompression bomb).
std::string pngBytes(std::uint32_t width, std::uint32_t height);

// The same header with the data of one row only: quick to make, and a decoder that trusted the header would
// still set aside the whole declared picture before finding the data short.
std::string declaredPngBytes(std::uint32_t width, std::uint32_t height);

// A JPEG's start: SOI, an APP0 segment, a DHT-marked segment and a baseline frame header (SOF0) with the
// size, then EOI. Enough for a header check; no decoder would draw it.
std::string jpegHeaderBytes(std::uint32_t width, std::uint32_t height, unsigned char frameMarker = 0xC0);

} // namespace test
