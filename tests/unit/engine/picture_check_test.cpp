/*
 * Checks how a picture is accepted or refused from the bytes at its start: PNG or JPEG only, with
 * sides from 1 to 4096 pixels. The first tests hand byte strings to checkPicture and look at the
 * verdict, size, format and refusal text. The later ones write files for checkPictureFile, and the
 * last compares its verdict with checkPicture's on the first pictureHeaderBytes of the same bytes.
 * Two helpers build JPEGs whose frame header lies at a chosen distance into the file.
 */
#include "engine/render/picture_check.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>

namespace eng {
namespace {

using namespace std::string_literals;

TEST(PictureCheck, OnlyPngAndJpegWithinTheBoundsAreTaken) {
    // Width and height are compared only where ok is true, so the refused rows carry zeros there.
    struct Case {
        std::string name;
        std::string bytes;
        bool ok;
        std::uint32_t width;
        std::uint32_t height;
    };
    // The s suffix keeps the zero bytes inside a literal. Taken as a plain C string, the GIF row
    // would end after its seventh byte and test something else.
    const Case cases[] = {
        {"small PNG", test::pngBytes(177, 99), true, 177, 99},
        {"PNG at the bound", test::declaredPngBytes(4096, 4096), true, 4096, 4096},
        {"PNG one column over", test::declaredPngBytes(4097, 16), false, 0, 0},
        {"PNG bomb", test::declaredPngBytes(20000, 20000), false, 0, 0},
        {"PNG of no pixels", test::pngBytes(0, 10), false, 0, 0},
        {"JPEG", test::jpegHeaderBytes(640, 360), true, 640, 360},
        {"progressive JPEG", test::jpegHeaderBytes(800, 600, 0xC2), true, 800, 600},
        {"JPEG bomb", test::jpegHeaderBytes(65535, 65535, 0xC2), false, 0, 0},
        {"JPEG too tall", test::jpegHeaderBytes(100, 5000), false, 0, 0},
        {"JPEG without a frame header", "\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xDA\x00\x02"s, false, 0, 0},
        {"JPEG cut in its first segment", "\xFF\xD8\xFF\xE0\x00\x10JF"s, false, 0, 0},
        {"JPEG start alone", "\xFF\xD8"s, false, 0, 0},
        {"PNG signature alone", "\x89PNG\r\n\x1A\n"s, false, 0, 0},
        {"PNG whose first chunk is not IHDR", "\x89PNG\r\n\x1A\n\0\0\0\x0DtEXt\0\0\x01\0\0\0\x01\0"s, false,
         0, 0},
        {"GIF", "GIF89a\x01\0\x01\0\0\0\0"s, false, 0, 0},
        {"WebP", "RIFF\x24\0\0\0WEBPVP8 "s, false, 0, 0},
        {"16 bytes of another format", "\0\0\x01\0\x01\0\xFF\xFF\0\0\x01\0\x20\0\0\0"s, false, 0, 0},
        {"an error page", "<html><body>404"s, false, 0, 0},
        {"nothing", ""s, false, 0, 0},
    };
    for (const Case& c : cases) {
        const PictureCheck check = checkPicture(c.bytes);
        EXPECT_EQ(check.ok, c.ok) << c.name << ": " << check.refusal;
        // A refusal text is present exactly when the picture is refused, so callers may go by
        // either.
        EXPECT_EQ(check.refusal.empty(), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(check.width, c.width) << c.name;
            EXPECT_EQ(check.height, c.height) << c.name;
            // The expected format follows from the row's own first byte: 0x89 opens a PNG
            // signature, while the accepted JPEG rows start with 0xFF.
            EXPECT_EQ(check.format, c.bytes[0] == '\x89' ? PictureFormat::Png : PictureFormat::Jpeg)
                << c.name;
        }
    }
}

TEST(PictureCheck, TheRefusalSaysWhatWasDeclared) {
    // The render tests expect these same words inside a console line, so a change of wording has
    // to be made in both places.
    EXPECT_EQ(checkPicture(test::declaredPngBytes(20000, 20000)).refusal,
              "20000 x 20000 pixels, more than 4096 x 4096");
}

TEST(PictureCheck, AFileIsJudgedByItsBytesNotItsName) {
    test::TempFolder folder;
    const std::string png = folder.path() + "/apt_img_big_4-1.jpg";
    const std::string missing = folder.path() + "/apt_img_big_4-2.jpg";
    {
        // The inner scope closes the stream, so that the bytes are on disk before the check opens
        // the file.
        std::ofstream out{png, std::ios::binary};
        out << test::pngBytes(64, 32);
    }
    const PictureCheck check = checkPictureFile(png);
    EXPECT_TRUE(check.ok) << check.refusal;
    EXPECT_EQ(check.format, PictureFormat::Png);
    // A file that cannot be opened is an ordinary refusal, not an exception.
    EXPECT_FALSE(checkPictureFile(missing).ok);
    EXPECT_TRUE(checkPictureFile(std::string{SOGGIORNO_BUILD_RES_DIR} + "/images/img_bg_thumb.png").ok);
}

// A JPEG whose frame header follows `metadata` bytes of APP1 segments (the size a photo's metadata can take).
std::string jpegAfterMetadata(std::size_t metadata, std::uint32_t width, std::uint32_t height) {
    std::string out{"\xFF\xD8", 2};
    while (metadata > 0) {
        // A segment's length field has 16 bits and counts its own two, which leaves 65533 for the
        // payload. 300 KB (307200 bytes) therefore takes five segments: four full ones and one of
        // 45068.
        const std::size_t payload = std::min<std::size_t>(metadata, 65533);
        const std::size_t length = payload + 2;
        out += "\xFF\xE1"s;
        // JPEG lengths are big-endian, high byte first.
        out.push_back(static_cast<char>(length >> 8));
        out.push_back(static_cast<char>(length & 0xFF));
        out.append(payload, 'm');
        metadata -= payload;
    }
    // The header bytes bring their own start marker, which substr(2) drops because out already
    // begins with one. The 5000 bytes behind make the file go on past its header.
    return out + test::jpegHeaderBytes(width, height).substr(2) + std::string(5000, 'd');
}

// The metadata that puts the last byte of the frame header's size fields at byte `end` of the file.
std::size_t metadataForHeaderEndingAt(std::size_t end) {
    const auto headerEnd = [](std::size_t metadata) {
        // Rounds up: 65533 bytes need one segment and 65534 need two. Each segment adds four bytes
        // of marker and length.
        const std::size_t segments = (metadata + 65532) / 65533;
        return 2 + metadata + 4 * segments + 18 + 7 + 2 +
               7; // SOI, APP1s, APP0, table, frame marker and fields
    };
    // Starting at end is always too high, since the fixed parts come on top. The walk down stops
    // at the largest amount that still fits.
    std::size_t metadata = end;
    while (headerEnd(metadata) > end) {
        --metadata;
    }
    // Not every end can be met: the byte of metadata that opens a new segment moves the header by
    // five. This reports such a gap instead of letting a case test the wrong position.
    EXPECT_EQ(headerEnd(metadata), end);
    return metadata;
}

// A file is judged by the same first bytes wherever its header lies, however it is read: as its first
// pictureHeaderBytes would be.
TEST(PictureCheck, AFilesHeaderCountsWhereverItLiesWithinTheHeaderBytes) {
    test::TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    // The second row's metadata ends at byte 16380, so the 16 KB mark falls inside the APP0
    // segment behind it. The two rows built with metadataForHeaderEndingAt differ by one byte and
    // fix the limit exactly: the size fields must lie wholly within pictureHeaderBytes.
    const Case cases[] = {
        {"thumbnail", test::jpegHeaderBytes(185, 95) + std::string(4000, 'd'), true},
        {"header across the first read", jpegAfterMetadata((16u << 10) - 10, 185, 95), true},
        {"header after 300 KB of metadata", jpegAfterMetadata(300u << 10, 800, 600), true},
        {"bomb after 300 KB of metadata", jpegAfterMetadata(300u << 10, 65535, 65535), false},
        {"header ending at the last byte read",
         jpegAfterMetadata(metadataForHeaderEndingAt(pictureHeaderBytes), 800, 600), true},
        {"header cut by the last byte read",
         jpegAfterMetadata(metadataForHeaderEndingAt(pictureHeaderBytes + 1), 800, 600), false},
        {"header past the bytes read", jpegAfterMetadata(pictureHeaderBytes + 1000, 800, 600), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = folder.path() + "/picture_" + std::to_string(n++) + ".jpg";
        {
            std::ofstream out{path, std::ios::binary};
            out << c.bytes;
        }
        const PictureCheck fromFile = checkPictureFile(path);
        // The reference verdict: the same bytes cut at the limit, with no file reading involved.
        // substr leaves shorter pictures whole.
        const PictureCheck fromHead = checkPicture(std::string_view{c.bytes}.substr(0, pictureHeaderBytes));
        EXPECT_EQ(fromFile.ok, c.ok) << c.name << ": " << fromFile.refusal;
        EXPECT_EQ(fromFile.ok, fromHead.ok) << c.name;
        EXPECT_EQ(fromFile.refusal, fromHead.refusal) << c.name;
        EXPECT_EQ(fromFile.width, fromHead.width) << c.name;
        EXPECT_EQ(fromFile.height, fromHead.height) << c.name;
    }
}

} // namespace
} // namespace eng
