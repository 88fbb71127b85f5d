#pragma once
#include "app/app_context.h"
#include "engine/xml/xml_node.h"

#include <optional>
#include <string>

// The logged-in client: the login answer read into clId and clDett.
namespace app {

// The login answer's root, by position: 1 the client id, 2 the full name, 3 the e-mail address, 4 the
// country, 5 the mobile phone number.
inline constexpr std::size_t clientAnswerChildren{5};

struct ClientLogin {
    std::string clId;    // element 1's text ("" when empty)
    ClientRecord clDett; // a field is absent when its element is empty
};

// The client of a login answer; nullopt when the root does not have five child elements.
std::optional<ClientLogin> readClientLogin(const eng::XmlNode& root);

// A later login overwrites the id and all four fields.
void keepClientLogin(ClConfig& config, ClientLogin login);

// The greeting of a login: the label mobileWelcome, ", " and name_full; the label alone when there is no
// name.
std::string clientGreeting(const ClientRecord& client);

} // namespace app
