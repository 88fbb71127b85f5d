#pragma once
#include <string>

namespace widgets_test {

// Writes a PNG of w x h pixels: a flat colour with a darker frame, so a shot shows where the picture ends.
bool writePng(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b);

// Writes a small street scene (sky, a row of houses with windows, a pavement) of w x h pixels; `variant`
// changes the light and the colours of the houses. For pictures in shots that should look like photos.
bool writeStreetPng(const std::string& path, int w, int h, int variant);

// The colour of one pixel of a PNG file (false when the file cannot be read or the pixel is outside it).
struct Rgb {
    int r{0};
    int g{0};
    int b{0};
};
bool readPixel(const std::string& path, int x, int y, Rgb& out);

} // namespace widgets_test
