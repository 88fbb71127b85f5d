#include "service/pages/answers.h"
#include "service/pages/estate_answers.h"

#include <httplib.h>

namespace svc::pages {

// The root is the list itself; an estate without entries answers an empty root, which the app
// shows as the title alone.
void answerEstateGuestbook(PageContext& context, int lang, int estateId, httplib::Response& response) {
    XmlBuilder document{};
    document.open("guestbook");
    for (const auto& entry : context.store.guestbook(estateId)) {
        document.open("entry");
        document.leaf("heading", entry.heading);
        document.leaf("name", entry.guestName);
        document.leaf("note", entry.note);
        document.leaf("date", entry.date);
        document.leaf("text", entry.text);
        document.close();
    }
    answers::xml(response, document, charsetForLang(lang));
}

} // namespace svc::pages
