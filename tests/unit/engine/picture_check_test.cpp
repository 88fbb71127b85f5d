#include "engine/render/picture_check.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace eng {
namespace {

using namespace std::string_literals;

TEST(PictureCheck, OnlyPngAndJpegWithinTheBoundsAreTaken) {
    struct Case {
        std::string name;
        std::string bytes;
        bool ok;
        std::uint32_t width;
        std::uint32_t height;
    };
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
        EXPECT_EQ(check.refusal.empty(), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(check.width, c.width) << c.name;
            EXPECT_EQ(check.height, c.height) << c.name;
            EXPECT_EQ(check.format, c.bytes[0] == '\x89' ? PictureFormat::Png : PictureFormat::Jpeg)
                << c.name;
        }
    }
}

TEST(PictureCheck, TheRefusalSaysWhatWasDeclared) {
    EXPECT_EQ(checkPicture(test::declaredPngBytes(20000, 20000)).refusal,
              "20000 x 20000 pixels, more than 4096 x 4096");
}

TEST(PictureCheck, AFileIsJudgedByItsBytesNotItsName) {
    test::TempFolder folder;
    const std::string png = folder.path() + "/apt_img_big_4-1.jpg";
    const std::string missing = folder.path() + "/apt_img_big_4-2.jpg";
    {
        std::ofstream out{png, std::ios::binary};
        out << test::pngBytes(64, 32);
    }
    const PictureCheck check = checkPictureFile(png);
    EXPECT_TRUE(check.ok) << check.refusal;
    EXPECT_EQ(check.format, PictureFormat::Png);
    EXPECT_FALSE(checkPictureFile(missing).ok);
    EXPECT_TRUE(checkPictureFile(std::string{SOGGIORNO_BUILD_RES_DIR} + "/images/img_bg_thumb.png").ok);
}

} // namespace
} // namespace eng
