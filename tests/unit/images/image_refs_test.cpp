/*
 * Checks the built image folder against three lists of what it should hold: the names found in the
 * source tree's string literals, the names from expectedAppImages, and the SVG files under
 * images/. All three end in builtInBothSizes, which reads the PNG headers of the 1x and "@2" files
 * and explains the first mismatch it meets. The images must have been built before these tests
 * run, since nothing here creates them.
 */
#include "tests/unit/images/app_images.h"
#include "tests/unit/images/build_paths.h"
#include "tests/unit/images/image_files.h"
#include "tests/unit/images/source_scan.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace imagecheck {
namespace {

namespace fs = std::filesystem;

// The image exists as a PNG at 1x and as its "@2" variant at twice that size (rsvg-convert rounds each side
// up, so a fractional drawn size may make the "@2" side one pixel short of double).
testing::AssertionResult builtInBothSizes(const std::string& name, PixelSize expected = {}) {
    const auto base = pngSize(builtImages() / name);
    if (!base) {
        return testing::AssertionFailure() << name << " is missing or not a PNG in " << builtImages();
    }
    const auto hiRes = pngSize(builtImages() / hiResName(name));
    if (!hiRes) {
        return testing::AssertionFailure() << hiResName(name) << " is missing or not a PNG";
    }
    // A side drawn at 10.4 is rounded up to 11 at 1x and, from 20.8, to 21 at 2x. That is one
    // short of 22, hence the tolerance of one pixel.
    const bool doubled =
        std::abs(hiRes->width - 2 * base->width) <= 1 && std::abs(hiRes->height - 2 * base->height) <= 1;
    if (!doubled) {
        return testing::AssertionFailure()
               << hiResName(name) << " is " << hiRes->width << "x" << hiRes->height << ", not twice "
               << base->width << "x" << base->height;
    }
    // A width of 0 means that no size is demanded, which is also what the default argument gives.
    if (expected.width != 0 && !(*base == expected)) {
        return testing::AssertionFailure() << name << " is " << base->width << "x" << base->height
                                           << ", drawn at " << expected.width << "x" << expected.height;
    }
    return testing::AssertionSuccess();
}

// A file that can't be opened gives an empty text, in which svgSize finds no root element.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ImageRefs, EveryImageNamedInTheSourcesIsBuiltInBothSizes) {
    const auto references = scanImageReferences(repoRoot(), {"app", "screens", "engine", "service"});
    for (const ImageReference& ref : references) {
        SCOPED_TRACE(ref.file + ":" + std::to_string(ref.line));
        // EXPECT lets the loop go on after a failure, so one run lists every missing image, each
        // with the file and line that names it.
        EXPECT_TRUE(builtInBothSizes(ref.name));
    }
}

class AppImage : public testing::TestWithParam<ExpectedImage> {};

TEST_P(AppImage, IsBuiltInBothSizesAtItsDrawnSize) {
    const ExpectedImage& image = GetParam();
    SCOPED_TRACE(image.role);
    EXPECT_TRUE(builtInBothSizes(image.name, {image.width, image.height}));
}

INSTANTIATE_TEST_SUITE_P(NamedAndBuiltAtRunTime, AppImage, testing::ValuesIn(expectedAppImages()),
                         [](const testing::TestParamInfo<ExpectedImage>& info) {
                             std::string id;
                             // GoogleTest accepts only letters, digits and '_' in these names and
                             // needs them to be unique. "img_mask-scroll.png" loses its last four
                             // characters and becomes img_mask_scroll. An entry must therefore be
                             // at least four characters long, and two entries may not differ in
                             // punctuation alone.
                             for (char c : info.param.name.substr(0, info.param.name.size() - 4)) {
                                 id += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return id;
                         });

// Each SVG source under images/ (photos/ has its own rules) becomes both PNGs at its declared size.
TEST(ImagePipeline, EverySvgSourceIsRasterisedAtItsDeclaredSize) {
    int sources = 0;
    for (const auto& entry : fs::recursive_directory_iterator(repoRoot() / "images")) {
        const fs::path& path = entry.path();
        // Only the first folder below images/ is compared, so images/photos/x.svg is skipped but
        // images/icons/photos/x.svg is not.
        if (!entry.is_regular_file() || path.extension() != ".svg" ||
            path.lexically_relative(repoRoot() / "images").begin()->string() == "photos") {
            continue;
        }
        ++sources;
        SCOPED_TRACE(path.string());
        const auto declared = svgSize(readText(path));
        ASSERT_TRUE(declared) << "the root <svg> needs a width and a height in canvas units";
        // A declared side of 23.5 is expected as 24 pixels, matching the rounding up of the
        // rasteriser.
        const PixelSize expected{static_cast<int>(std::ceil(declared->width)),
                                 static_cast<int>(std::ceil(declared->height))};
        // The stem drops the folders, so images/a/b.svg is looked up as b.png directly in the
        // output folder. Two sources with the same stem would share one output name.
        EXPECT_TRUE(builtInBothSizes(path.stem().string() + ".png", expected));
    }
    // Without this count, a tree with no SVG files would pass with nothing checked.
    EXPECT_GT(sources, 0) << "no SVG sources found under " << repoRoot() / "images";
}

} // namespace
} // namespace imagecheck
