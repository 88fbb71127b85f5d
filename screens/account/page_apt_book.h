#pragma once
#include "app/app_context.h"
#include "app/request_frame.h"
#include "engine/display/group.h"
#include "engine/scene/scope.h"

#include <vector>

// The booking screen: the current search turned into a reservation at the service, for the logged-in client
// or for a guest who gives name, e-mail, country and phone. A confirmed booking opens the reservation area in
// the browser after 5 s and returns to the search form after 7 s.
namespace app::page_apt_book {

inline constexpr const char* screenType = "apt_book";
inline constexpr const char* reservationPage = "rnt_reservationNewXml.aspx";
inline constexpr double openBrowserMs{5000};
inline constexpr double returnToSearchMs{7000};

// The reservation's fields that every booking carries, after the frame's formpost and mobilexml: lang, id,
// dtS, dtE, numPers_adult, numPers_childOver, numPers_childMin.
std::vector<FormField> stayFields(const ClConfig& config);
// A logged-in client's: client_id, client_contact_email (an absent e-mail is sent empty).
std::vector<FormField> clientFields(const ClConfig& config);

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_apt_book
