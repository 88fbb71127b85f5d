/*
 * Checks that a thumbnail is recognised by its first bytes, both from a string and from a file on
 * disk, and not by its name.
 */
#include "screens/lists/thumbnail_file.h"

#include <gtest/gtest.h>

#include <string>

namespace app::lists {
namespace {

using namespace std::string_literals;

TEST(ThumbnailFile, OnlyThePictureFormatsTheAppDecodesCount) {
    struct Case {
        std::string head;
        bool picture;
    };
    // The s suffix keeps the zero bytes inside the heads; a plain literal would end at the first
    // one. RIFF alone is not enough, WEBP must follow, and a signature cut short does not count.
    const Case cases[] = {
        {"\xFF\xD8\xFF\xE0\0\x10JFIF"s, true},
        {"\x89PNG\r\n\x1A\n\0\0\0\x0D"s, true},
        {"GIF89a\x01\0"s, true},
        {"GIF87a"s, true},
        {"RIFF\x24\0\0\0WEBPVP8 "s, true},
        {"RIFF\x24\0\0\0WAVEfmt "s, false},
        {"<html><body>404"s, false},
        {"<?xml version"s, false},
        {"\xFF\xD8"s, false},
        {""s, false},
        {"\x89PNG"s, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasPictureSignature(c.head), c.picture) << testing::PrintToString(c.head);
    }
}

TEST(ThumbnailFile, AFileThatCannotBeOpenedIsNoPicture) {
    EXPECT_FALSE(isPictureFile("/nonexistent/apt_img_1.jpg"));
    // A real picture shows that the refusal above comes from the missing file.
    EXPECT_TRUE(isPictureFile(std::string{SOGGIORNO_BUILD_RES_DIR} + "/images/img_bg_thumb.png"));
}

} // namespace
} // namespace app::lists
