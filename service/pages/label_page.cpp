/*
 * Serves the translated labels that a request names by id. The id list arrives as one text field
 * with bars between the ids; parseLabelIds splits and checks it, and answerLabels asks the store
 * for those labels in the request's language and writes them in the order the store returns.
 */
#include "service/form_fields.h"
#include "service/pages/answers.h"
#include "service/pages/pages.h"
#include "service/server/service_server.h"

#include <httplib.h>

#include <algorithm>

namespace svc::pages {
namespace {

constexpr std::size_t kMaxLabelIds{200};

// Compares character ranges directly, so only ASCII letters, digits and the underscore pass,
// whatever the locale.
bool isLabelId(std::string_view id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// "|lblZone|lblDay|...": the ids between the bars; an empty piece (the leading bar) is skipped.
std::optional<std::vector<std::string>> parseLabelIds(std::string_view text) {
    std::vector<std::string> ids{};
    std::size_t start{0};
    // start may equal the size, where substr gives an empty piece; end + 1 then passes the size
    // and ends the loop. find returns npos after the last bar, which std::min turns into the size.
    while (start <= text.size()) {
        const std::size_t end{std::min(text.find('|', start), text.size())};
        const std::string_view piece{text.substr(start, end - start)};
        if (!piece.empty()) {
            // One bad id, or a 201st id, refuses the whole list instead of shortening it. Empty
            // pieces do not count towards the limit.
            if (!isLabelId(piece) || ids.size() >= kMaxLabelIds) {
                return std::nullopt;
            }
            ids.emplace_back(piece);
        }
        start = end + 1;
    }
    return ids;
}

void answerLabels(PageContext& context, const httplib::Request& request, httplib::Response& response) {
    const FormFields fields{request, context.settings.maxFieldBytes};
    const auto lang = fields.lang();
    const auto list = fields.text("lbls");
    const auto ids = list ? parseLabelIds(*list) : std::nullopt;
    if (!fields.acceptable() || !lang || !ids) {
        answers::badRequest(response);
        return;
    }
    XmlBuilder document{};
    document.open("labels");
    for (const auto& label : context.store.labels(*lang, *ids)) {
        document.open("label");
        document.leaf("id", label.id);
        document.leaf("text", label.text);
        document.close();
    }
    answers::xml(response, document, charsetForLang(*lang));
}

} // namespace

void addLabelPage(server::ServiceServer& server, PageContext& context) {
    server.Post("/webservice/contLabelXml.aspx",
                [&context](const httplib::Request& request, httplib::Response& response) {
                    answerLabels(context, request, response);
                });
}

} // namespace svc::pages
