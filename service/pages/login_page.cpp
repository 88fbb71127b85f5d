#include "service/crypto.h"
#include "service/pages/account_answers.h"
#include "service/pages/answers.h"
#include "service/pages/pages.h"

#include <httplib.h>

namespace svc::pages {
namespace {

void answerAccountPage(PageContext& context, const httplib::Request& request, httplib::Response& response) {
    const FormFields fields{request, context.settings.maxFieldBytes};
    const auto lang = fields.lang();
    const auto action = fields.text("action");
    if (!fields.acceptable() || !lang || !action) {
        answers::badRequest(response);
        return;
    }
    context.accountsReady.wait();
    if (*action == "login") {
        answerLogin(context, fields, *lang, response);
    } else if (*action == "recover") {
        answerPasswordRecovery(context, fields, *lang, response);
    } else {
        answers::badRequest(response);
    }
}

} // namespace

void answerLogin(PageContext& context, const FormFields& fields, int lang, httplib::Response& response) {
    const auto login = fields.text("client_login");
    const auto password = fields.text("client_pwd");
    if (!login || !password) {
        answers::badRequest(response);
        return;
    }
    const auto client = context.store.clientByLogin(*login);
    const bool accepted{
        crypto::verifyPassword(*password, client ? client->passwordHash : context.dummyPasswordHash) &&
        client};
    if (!accepted) {
        answers::text(response, "<error>WrongUsernameOrPassword</error>", charsetForLang(lang));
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

void addLoginPage(httplib::Server& server, PageContext& context) {
    server.Post("/webservice/authClientLoginXml.aspx",
                [&context](const httplib::Request& request, httplib::Response& response) {
                    answerAccountPage(context, request, response);
                });
}

} // namespace svc::pages
