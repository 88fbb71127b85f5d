/*
 * Builds the document in one growing string, with a stack of the open element names beside it.
 * `open` pushes a name and `close` writes and pops the latest, which keeps the nesting right;
 * `leaf` writes a whole element and leaves the stack alone. `document` closes what remains and
 * converts the charset once, at the end.
 */
#include "service/xml_builder.h"

namespace svc {

// Leaves the tag without its '>' so that `leaf` can still end it with "/>".
void XmlBuilder::startTag(std::string_view name, const Attributes& attributes) {
    body_ += '<';
    body_ += name;
    for (const auto& [attributeName, value] : attributes) {
        body_ += ' ';
        body_ += attributeName;
        body_ += "=\"";
        body_ += escapeXml(value);
        body_ += '"';
    }
}

void XmlBuilder::open(std::string_view name, const Attributes& attributes) {
    startTag(name, attributes);
    body_ += '>';
    openNames_.emplace_back(name);
}

void XmlBuilder::leaf(std::string_view name, std::string_view text, const Attributes& attributes) {
    startTag(name, attributes);
    if (text.empty()) {
        body_ += "/>";
        return;
    }
    body_ += '>';
    body_ += escapeXml(text);
    body_ += "</";
    body_ += name;
    body_ += '>';
}

void XmlBuilder::close() {
    // A surplus `close` does nothing.
    if (openNames_.empty()) {
        return;
    }
    body_ += "</";
    body_ += openNames_.back();
    body_ += '>';
    openNames_.pop_back();
}

std::string XmlBuilder::document(Charset charset) {
    while (!openNames_.empty()) {
        close();
    }
    std::string out{"<?xml version=\"1.0\" encoding=\""};
    out += charsetName(charset);
    out += "\"?>\n";
    out += encodeForCharset(body_, charset);
    return out;
}

} // namespace svc
