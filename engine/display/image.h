#pragma once
#include "engine/display/display_object.h"

namespace eng {

// Where an image file is looked up: the app's own images (with "@2" variants) or the temporary folder
// (downloads).
enum class ImageSource { Resource, Temp };

// An image file drawn at a given size. A file that cannot be loaded draws nothing and writes one console
// line.
class Image : public DisplayObject {
public:
    static std::shared_ptr<Image> create(std::string fileName, float w, float h,
                                         ImageSource source = ImageSource::Resource);

    const std::string& fileName() const { return file_; }
    ImageSource source() const { return source_; }
    // The natural pixel size of the loaded file (0 x 0 when it could not be loaded). An "@2" variant counts
    // in base-image pixels (half its own), so the answer does not depend on the device scale.
    Vec2 pixelSize() const;
    bool loaded() const;

    Vec2 size() const override { return {w_, h_}; }
    void setSize(float w, float h) override { w_ = w, h_ = h; }
    std::string kind() const override { return "image"; }
    std::string label() const override { return file_; }
    void draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const override;

protected:
    Image(std::string fileName, float w, float h, ImageSource source);

private:
    std::string file_;
    float w_;
    float h_;
    ImageSource source_;
};

using ImageRef = std::shared_ptr<Image>;

} // namespace eng
