/*
 * Declares the functions that fill the HTTP response for a login and for a password recovery, from
 * decoded form fields and the shared page context.
 */
#pragma once

#include "service/form_fields.h"
#include "service/pages/page_context.h"

#include <string_view>

namespace httplib {
struct Response;
}

namespace svc::pages {

void answerLogin(PageContext& context, const FormFields& fields, int lang, std::string_view peer,
                 httplib::Response& response);
void answerPasswordRecovery(PageContext& context, const FormFields& fields, int lang,
                            httplib::Response& response);

} // namespace svc::pages
