/*
 * Supplies the fallback values of the service settings: three demo accounts and a per-user
 * location for the database file.
 */
#include "service/service_settings.h"

#include <cstdlib>

namespace svc {

std::vector<DemoAccount> defaultDemoAccounts() {
    return {
        {"demo", "Livia Ottaviani", "demo@soggiorno-roma.example", "Italia", "+39 333 000 0001"},
        {"ospite", "Marco Valerio Fabi", "marco.fabi@soggiorno-roma.example", "Italia", "+39 333 000 0002"},
        {"posta", "Giulia Serra", kDefaultMailErrorEmail, "Italia", "+39 333 000 0003"},
    };
}

std::string defaultDbPath() {
    const char* dataHome{std::getenv("XDG_DATA_HOME")};
    std::string base{};
    // Only an absolute XDG_DATA_HOME counts; an empty or relative one falls through to HOME, and
    // without HOME to the current directory.
    if (dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home{std::getenv("HOME")};
        base = std::string{home != nullptr ? home : "."} + "/.local/share";
    }
    return base + "/soggiorno/demo.sqlite";
}

} // namespace svc
