#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/xml/xml_node.h"

namespace eng {

// How the bytes of an answer are to be taken: the service writes ISO-8859-1 for every language but
// Russian and Japanese, which come as UTF-8.
enum class XmlCharset { Latin1, Utf8 };

// 6 (Russian) and 8 (Japanese) -> Utf8, every other language id -> Latin1.
XmlCharset charsetForLang(int langId);

// Deeper nesting than this is treated as malformed: no service answer comes near it, and the tree is
// built and destroyed recursively.
inline constexpr std::size_t maxXmlDepth = 256;

// The root element (the first element of the document), or nullopt when the text holds no element or
// is not well-formed. All texts come out as UTF-8.
std::optional<XmlNode> readXml(std::string_view text, XmlCharset charset);

} // namespace eng
