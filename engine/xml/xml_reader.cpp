#include "engine/xml/xml_reader.h"

#include <pugixml.hpp>

#include <cstring>

namespace eng {
namespace {

// The white space that never makes a value: pugixml already drops runs of space, tab, LF and CR, but
// vertical tab and form feed are not XML white space and reach us as text.
bool isWhiteSpace(char c) {
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '\v':
    case '\f':
        return true;
    default:
        return false;
    }
}

bool isText(pugi::xml_node_type type) {
    return type == pugi::node_pcdata || type == pugi::node_cdata;
}

// The first character that is not white space decides, and strlen (vectorised) measures the rest: texts
// mostly start with a letter, so one look usually settles it.
void appendRun(const char* run, XmlNode& out) {
    const char* p = run;
    while (isWhiteSpace(*p)) {
        ++p;
    }
    if (*p == '\0') {
        return;
    }
    const std::size_t length = static_cast<std::size_t>(p - run) + std::strlen(p);
    if (out.value) {
        out.value->append(run, length);
    } else {
        out.value.emplace(run, length);
    }
}

void copyAttributes(const pugi::xml_node& source, XmlNode& out) {
    const pugi::xml_attribute first = source.first_attribute();
    if (!first) {
        return;
    }
    std::size_t count = 0;
    for (pugi::xml_attribute attribute = first; attribute; attribute = attribute.next_attribute()) {
        ++count;
    }
    out.properties.reserve(count);
    for (pugi::xml_attribute attribute = first; attribute; attribute = attribute.next_attribute()) {
        out.properties.emplace_back(attribute.name(), attribute.value());
    }
}

std::size_t countElements(pugi::xml_node first) {
    std::size_t count = 0;
    for (pugi::xml_node node = first; node; node = node.next_sibling()) {
        count += node.type() == pugi::node_element ? 1 : 0;
    }
    return count;
}

// Builds the node for one element; false when the tree nests deeper than maxXmlDepth. The children are
// counted first so each vector is allocated once at its size: a grown vector would move every node built so
// far.
bool convertElement(const pugi::xml_node& source, std::size_t depth, XmlNode& out) {
    if (depth > maxXmlDepth) {
        return false;
    }
    out.name.assign(source.name());
    copyAttributes(source, out);
    // With parse_embed_pcdata the element's first text run is held as its own value.
    appendRun(source.value(), out);
    const pugi::xml_node firstChild = source.first_child();
    if (!firstChild) {
        return true;
    }
    out.children.reserve(countElements(firstChild));
    for (pugi::xml_node node = firstChild; node; node = node.next_sibling()) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_element) {
            if (!convertElement(node, depth + 1, out.children.emplace_back())) {
                return false;
            }
        } else if (isText(type)) {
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
