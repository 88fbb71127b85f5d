#include "service/crypto.h"
#include "service/pages/account_answers.h"
#include "service/pages/answers.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace svc::pages {
namespace {

constexpr long kResetLinkSeconds{24 * 60 * 60};

// The service cannot mail a password it only keeps as a hash; it mails a link that lets the
// client choose a new one. The token is in the message only; the database keeps its hash.
OutboxMessage resetMessage(const PageContext& context, const ClientRecord& client, const std::string& token) {
    OutboxMessage message{};
    message.recipient = client.email;
    message.subject = "Soggiorno: choose a new password";
    message.kind = "password-reset";
    message.body =
        "Dear " + client.nameFull +
        ",\n\nsomeone asked for a new password for your Soggiorno account. To choose it, open\n\n" +
        context.publicUrl + "/account/reset?token=" + token +
        "\n\nThe link works once, within 24 hours. If you did not ask for it, ignore this message.\n";
    return message;
}

} // namespace

void answerPasswordRecovery(PageContext& context, const FormFields& fields, int lang,
                            httplib::Response& response) {
    const auto email = fields.text("recovery_login");
    if (!email) {
        answers::badRequest(response);
        return;
    }
    const Charset charset{charsetForLang(lang)};
    // A documented address whose mailbox refuses every message, to show the app's failure path.
    if (sameEmail(*email, context.settings.mailErrorEmail)) {
        answers::errorCode(response, "MailError", charset);
        return;
    }
    const auto client = looksLikeEmail(*email) ? context.store.clientByEmail(*email) : std::nullopt;
    if (!client) {
        answers::errorCode(response, "NotExist", charset);
        return;
    }
    const std::string token{crypto::toHex(crypto::randomBytes(24))};
    const std::string tokenHash{crypto::toHex(crypto::sha256(token))};
    if (!context.store.queuePasswordReset(client->id, tokenHash, utcTimestamp(kResetLinkSeconds),
                                          resetMessage(context, *client, token))) {
        answers::errorCode(response, "MailError", charset);
        return;
    }
    answers::text(response, "ok", charset);
}

} // namespace svc::pages
