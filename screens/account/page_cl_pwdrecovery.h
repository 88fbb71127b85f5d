#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The password recovery screen: the e-mail address of an account sent to the service's login page, which
// mails the client; fixed English texts tell what the service answered.
namespace app::page_cl_pwdrecovery {

inline constexpr const char* screenType = "cl_pwdrecovery";
inline constexpr double returnToLoginMs{2000};

inline constexpr const char* mailedText = "Password was sent to your e-mail.";
inline constexpr const char* notExistText = "No user i registered with this E-mail.";
inline constexpr const char* mailErrorText =
    "An error occured while sending the e-mail.\nPlease try again later.";

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_cl_pwdrecovery
