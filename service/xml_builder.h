#pragma once

#include "service/text_encoding.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svc {

// Writes the small XML documents of the service. Element and attribute names are the service's
// own constants; texts and attribute values are escaped here. The tree is kept as UTF-8 and only
// turned into the answer's charset by `document`.
class XmlBuilder {
public:
    using Attributes = std::vector<std::pair<std::string_view, std::string>>;

    void open(std::string_view name, const Attributes& attributes = {});
    void leaf(std::string_view name, std::string_view text, const Attributes& attributes = {});
    void close();

    // The declaration and the tree, every element still open closed, in the given charset.
    std::string document(Charset charset);

private:
    void startTag(std::string_view name, const Attributes& attributes);

    std::string body_{};
    std::vector<std::string> openNames_{};
};

} // namespace svc
