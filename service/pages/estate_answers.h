#pragma once

#include "service/pages/page_context.h"
#include "service/pages/stay_fields.h"

namespace httplib {
struct Response;
}

// The three answers of the estate detail page, chosen by its `action` field.
namespace svc::pages {

void answerEstatePlain(PageContext& context, int lang, int estateId, const StayFields& stay,
                       httplib::Response& response);
void answerEstatePrices(PageContext& context, int lang, int estateId, const StayFields& stay,
                        httplib::Response& response);
void answerEstateGuestbook(PageContext& context, int lang, int estateId, httplib::Response& response);

} // namespace svc::pages
