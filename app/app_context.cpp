#include "app/app_context.h"

namespace app {

double Css::num(const std::string& name) const {
    const auto it = numbers.find(name);
    return it == numbers.end() ? 0 : it->second;
}

std::vector<ZoneEntry>& AppContext::zoneList() {
    if (zoneListLang.empty()) {
        zoneListLang.resize(2);
    }
    if (zoneListIndex < 1 || static_cast<size_t>(zoneListIndex) > zoneListLang.size()) {
        return zoneListLang.back();
    }
    return zoneListLang[static_cast<size_t>(zoneListIndex - 1)];
}

std::string AppContext::label(const std::string& id) const {
    const auto it = lbl.find(id);
    return it == lbl.end() ? std::string{} : it->second;
}

namespace {

AppContext* currentContext{nullptr};

// Used only when nothing has set a context, so a stray call before start-up reads defaults instead of
// crashing.
AppContext& unsetContext() {
    static AppContext context;
    return context;
}

} // namespace

AppContext& ctx() {
    return currentContext != nullptr ? *currentContext : unsetContext();
}

void setContext(AppContext* context) {
    currentContext = context;
}

} // namespace app
