/*
 * Lookups on a parsed element that answer a miss with a plain value instead of failing: the shared
 * absent node, the caller's fallback or an empty optional.
 */
#include "engine/xml/xml_node.h"

namespace eng {

const XmlNode& XmlNode::child(std::size_t i) const {
    // child(1) is children[0]. The absent node has no children, so chained lookups through it stay
    // absent.
    if (i == 0 || i > children.size()) {
        return absent();
    }
    return children[i - 1];
}

std::string XmlNode::valueOr(std::string_view fallback) const {
    if (value) {
        return *value;
    }
    return std::string{fallback};
}

std::optional<std::string> XmlNode::property(std::string_view propertyName) const {
    for (const auto& [key, text] : properties) {
        if (key == propertyName) {
            return text;
        }
    }
    return std::nullopt;
}

const XmlNode& XmlNode::absent() {
    // Built once on first use, so returned references outlive any tree.
    static const XmlNode node = [] {
        XmlNode n;
        n.absentMarker = true;
        return n;
    }();
    return node;
}

} // namespace eng
