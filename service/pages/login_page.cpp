/*
 * Serves the account page, where the action chooses between login and password recovery. A login
 * passes through fixed steps: the throttle counts the try and sets a wait, the client is looked
 * up, the password is checked, and only a success is reported back to the throttle.
 */
#include "service/crypto.h"
#include "service/pages/account_answers.h"
#include "service/pages/answers.h"
#include "service/pages/pages.h"
#include "service/server/service_server.h"

#include <httplib.h>

#include <thread>

namespace svc::pages {
namespace {

constexpr const char* kLoginPath{"/webservice/authClientLoginXml.aspx"};

void answerAccountPage(PageContext& context, const httplib::Request& request, httplib::Response& response) {
    const FormFields fields{request, context.settings.maxFieldBytes};
    const auto lang = fields.lang();
    const auto action = fields.text("action");
    if (!fields.acceptable() || !lang || !action) {
        answers::badRequest(response);
        return;
    }
    // Comes after the field checks, so a malformed request is refused without waiting for the
    // accounts.
    context.accountsReady.wait();
    if (*action == "login") {
        answerLogin(context, fields, *lang, request.remote_addr, response);
    } else if (*action == "recover") {
        answerPasswordRecovery(context, fields, *lang, response);
    } else {
        answers::badRequest(response);
    }
}

} // namespace

void answerLogin(PageContext& context, const FormFields& fields, int lang, std::string_view peer,
                 httplib::Response& response) {
    const auto login = fields.text("client_login");
    const auto password = fields.text("client_pwd");
    if (!login || !password) {
        answers::badRequest(response);
        return;
    }
    // The wait comes before the check, on the login page's own workers: other pages go on.
    std::this_thread::sleep_for(context.loginThrottle.begin(*login, peer, LoginThrottle::Clock::now()));
    const auto client = context.store.clientByLogin(*login);
    bool accepted{false};
    {
        // place lives only for this block, so neither the throttle's wait nor the writing of the
        // answer falls within it.
        const PasswordWorkPlace place{context};
        // An unknown login is checked against the dummy hash, so it costs the same work as a known
        // one and the response time does not tell them apart. verifyPassword must stay on the left
        // of &&, or the work would be skipped.
        accepted =
            crypto::verifyPassword(*password, client ? client->passwordHash : context.dummyPasswordHash) &&
            client;
    }
    if (accepted) {
        context.loginThrottle.succeeded(*login, peer);
    }
    if (!accepted) {
        // One code covers an unknown login and a wrong password alike.
        answers::errorCode(response, "WrongUsernameOrPassword", charsetForLang(lang));
        return;
    }
    XmlBuilder document{};
    document.open("client");
    document.leaf("id", std::to_string(client->id));
    document.leaf("name_full", client->nameFull);
    document.leaf("email", client->email);
    document.leaf("country", client->country);
    document.leaf("contact_phone_mobile", client->phone);
    answers::xml(response, document, charsetForLang(lang));
}

void addLoginPage(server::ServiceServer& server, PageContext& context) {
    server.answerSeparately(kLoginPath);
    server.Post(kLoginPath, [&context](const httplib::Request& request, httplib::Response& response) {
        answerAccountPage(context, request, response);
    });
}

} // namespace svc::pages
