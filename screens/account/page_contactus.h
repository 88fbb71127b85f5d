#pragma once
#include "app/app_context.h"
#include "app/request_frame.h"
#include "engine/display/group.h"
#include "engine/scene/scope.h"

#include <vector>

// The contact screen: the user's personal data, a call-back request, the current search and the favourites
// sent to the agency's contact-mail page; one of two fixed messages, then back where the user came from.
namespace app::page_contactus {

inline constexpr const char* screenType = "contactus";
inline constexpr const char* contactPage = "util_mailContactXml.aspx";
inline constexpr double returnMs{3000};
inline constexpr const char* callBackRequest = "vuole essere richiamato";
inline constexpr const char* receivedText =
    "We have received your request.\nYou will be contacted by our staff soon.";
inline constexpr const char* failedText = "There was an error on sending your mail.\nPlease retry later.";

// The fields before the personal data, after the frame's formpost and mobilexml: lang, id, preflist (the
// favourites joined by "|"), dtS, dtE, numPers_adult, numPers_childOver, numPers_childMin.
std::vector<FormField> searchFields(const ClConfig& config);

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_contactus
