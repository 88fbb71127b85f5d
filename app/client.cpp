/*
 * Carries the client of a login from the answer's XML into the app state: readClientLogin builds a
 * ClientLogin, keepClientLogin moves it into ClConfig, and clientGreeting words the welcome from a
 * record.
 */
#include "app/client.h"

namespace app {

std::optional<ClientLogin> readClientLogin(const eng::XmlNode& root) {
    // Fewer than five children are refused before any position is read; extra children are
    // ignored.
    if (root.isAbsent() || root.childCount() < clientAnswerChildren) {
        return std::nullopt;
    }
    ClientLogin login;
    login.clId = root.child(1).valueOr("");
    login.clDett.name_full = root.child(2).value;
    login.clDett.email = root.child(3).value;
    login.clDett.country = root.child(4).value;
    login.clDett.contact_phone = root.child(5).value;
    return login;
}

void keepClientLogin(ClConfig& config, ClientLogin login) {
    config.clId = std::move(login.clId);
    config.clDett = std::move(login.clDett);
}

std::string clientGreeting(const ClientRecord& client) {
    std::string greeting = ctx().label("mobileWelcome");
    if (client.name_full && !client.name_full->empty()) {
        greeting += ", " + *client.name_full;
    }
    return greeting;
}

} // namespace app
