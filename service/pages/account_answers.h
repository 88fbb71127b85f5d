#pragma once

#include "service/form_fields.h"
#include "service/pages/page_context.h"

namespace httplib {
struct Response;
}

namespace svc::pages {

void answerLogin(PageContext& context, const FormFields& fields, int lang, httplib::Response& response);
void answerPasswordRecovery(PageContext& context, const FormFields& fields, int lang,
                            httplib::Response& response);

} // namespace svc::pages
