#include "engine/render/letterbox.h"

#include <algorithm>

namespace eng {

Letterbox Letterbox::fit(int windowW, int windowH, float canvasW, float canvasH) {
    // A minimised window reports 0 x 0; one pixel keeps the mapping invertible.
    const float w = static_cast<float>(std::max(windowW, 1));
    const float h = static_cast<float>(std::max(windowH, 1));
    Letterbox lb;
    lb.scale = std::min(w / canvasW, h / canvasH);
    lb.offsetX = (w - canvasW * lb.scale) / 2;
    lb.offsetY = (h - canvasH * lb.scale) / 2;
    return lb;
}

bool useHiResVariant(float deviceScale, float threshold) {
    // Scales come from divisions (window size / canvas size); a hair below the threshold still counts as on
    // it.
    return deviceScale + 1e-4f >= threshold;
}

std::string hiResName(const std::string& fileName) {
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (dot == std::string::npos || dot <= nameStart) {
        return fileName + "@2";
    }
    return fileName.substr(0, dot) + "@2" + fileName.substr(dot);
}

} // namespace eng
