#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The login screen: a client's user name and password sent to the service's login page; the client record
// that comes back is kept in clConfig, the client is greeted and, 2 s later, taken back where they came from.
namespace app::page_cl_login {

inline constexpr const char* screenType = "cl_login";
inline constexpr const char* loginPage = "authClientLoginXml.aspx";
inline constexpr double greetingMs{2000};

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_cl_login
