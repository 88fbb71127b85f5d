#include "engine/xml/xml_reader.h"

#include <pugixml.hpp>

namespace eng {
namespace {

// The white space that never makes a value: pugixml already drops runs of space, tab, LF and CR, but
// vertical tab and form feed are not XML white space and reach us as text.
bool isWhiteSpaceOnly(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        switch (*p) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '\v':
        case '\f':
            continue;
        default:
            return false;
        }
    }
    return true;
}

bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

void appendRun(const char* run, XmlNode& out) {
    if (isWhiteSpaceOnly(run)) {
        return;
    }
    if (out.value) {
        out.value->append(run);
    } else {
        out.value.emplace(run);
    }
}

// Builds the node for one element; false when the tree nests deeper than maxXmlDepth.
bool convertElement(const pugi::xml_node& source, std::size_t depth, XmlNode& out) {
    if (depth > maxXmlDepth) {
        return false;
    }
    out.name = source.name();
    for (pugi::xml_attribute attribute = source.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        out.properties.emplace_back(attribute.name(), attribute.value());
    }
    std::size_t elementCount = 0;
    for (pugi::xml_node node = source.first_child(); node; node = node.next_sibling()) {
        elementCount += node.type() == pugi::node_element ? 1 : 0;
    }
    out.children.reserve(elementCount);
    // With parse_embed_pcdata the element's first text run is held as its own value.
    appendRun(source.value(), out);
    for (pugi::xml_node node = source.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            if (!convertElement(node, depth + 1, out.children.emplace_back())) {
                return false;
            }
        } else if (isText(node)) {
            appendRun(node.value(), out);
        }
    }
    return true;
}

pugi::xml_node firstElement(const pugi::xml_document& document) {
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_element) {
            return node;
        }
    }
    return {};
}

} // namespace

XmlCharset charsetForLang(int langId) {
    return (langId == 6 || langId == 8) ? XmlCharset::Utf8 : XmlCharset::Latin1;
}

std::optional<XmlNode> readXml(std::string_view text, XmlCharset charset) {
    if (text.empty()) {
        return std::nullopt;
    }
    // Only reference decoding: line ends and attribute white space stay exactly as the service wrote them.
    constexpr unsigned options = pugi::parse_escapes | pugi::parse_cdata | pugi::parse_embed_pcdata;
    const pugi::xml_encoding encoding =
        charset == XmlCharset::Latin1 ? pugi::encoding_latin1 : pugi::encoding_utf8;
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), options, encoding);
    if (!result) {
        return std::nullopt;
    }
    const pugi::xml_node rootElement = firstElement(document);
    if (!rootElement) {
        return std::nullopt;
    }
    XmlNode root;
    if (!convertElement(rootElement, 1, root)) {
        return std::nullopt;
    }
    return root;
}

} // namespace eng
