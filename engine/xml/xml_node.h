#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// One element of a service answer. Screens read answers by position, by attribute name and by whether
// a text is present, so a missing child must be a harmless value rather than an out-of-range access.
class XmlNode {
public:
    std::string name;
    std::optional<std::string> value;                            // absent when no non-white-space text
    std::vector<std::pair<std::string, std::string>> properties; // attributes in document order
    std::vector<XmlNode> children;
    // Set only on the shared absent node (and its copies), so a copied lookup result stays recognisable.
    bool absentMarker{false};

    // Counted from 1; a missing child (0 or past the end) is the shared absent node.
    const XmlNode& child(std::size_t i) const;
    std::size_t childCount() const { return children.size(); }
    bool isAbsent() const { return absentMarker; }
    std::string valueOr(std::string_view fallback) const;
    // The first attribute of that name, if any.
    std::optional<std::string> property(std::string_view propertyName) const;

    // No name, no value, no attributes, no children.
    static const XmlNode& absent();
};

} // namespace eng

// The reader belongs to the node API: code that includes only this header can read answers too.
#include "engine/xml/xml_reader.h"
