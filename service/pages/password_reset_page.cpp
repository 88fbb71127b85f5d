/*
 * Lets a client who follows a recovery link choose a new password. The GET route checks only the
 * form of the token and puts it into a hidden field, without asking the store about it. The POST
 * route gets the token back from that field, checks the two passwords, hashes the new one and
 * leaves it to the store whether the link still counts.
 */
#include "service/crypto.h"
#include "service/form_fields.h"
#include "service/pages/answers.h"
#include "service/pages/pages.h"
#include "service/server/service_server.h"

#include <httplib.h>

#include <algorithm>

namespace svc::pages {
namespace {

constexpr std::size_t kMinPasswordLength{8};
constexpr std::size_t kMaxPasswordLength{256};
constexpr const char* kTitle{"Choose a new password"};

// Matches what password recovery sends: 24 random bytes as hex make 48 digits. Capital letters are
// refused.
bool isToken(std::string_view token) {
    return token.size() == 48 && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Serves both the first view and the return after a mistake: an empty message gives status 200,
// any other is shown above the form with status 400. The passwords typed before are not filled in
// again.
void showForm(httplib::Response& response, const std::string& token, std::string_view message) {
    std::string body{};
    if (!message.empty()) {
        body += "<p style=\"color:#C4532F\">" + escapeHtml(message) + "</p>\n";
    }
    body += "<form method=\"post\" action=\"/account/reset\">\n"
            "<input type=\"hidden\" name=\"token\" value=\"" +
            escapeHtml(token) +
            "\">\n"
            "<p><label>New password <input type=\"password\" name=\"password\"></label></p>\n"
            "<p><label>Repeat it <input type=\"password\" name=\"password_confirm\"></label></p>\n"
            "<p><button type=\"submit\">Save</button></p>\n</form>";
    answers::html(response, message.empty() ? 200 : 400, kTitle, body);
}

void showLink(PageContext& context, const httplib::Request& request, httplib::Response& response) {
    const FormFields fields{request, context.settings.maxFieldBytes};
    // Fields that are not acceptable and a missing token both become an empty string, which
    // isToken refuses, so they share the 404 below.
    const std::string token{fields.acceptable() ? fields.text("token").value_or("") : std::string{}};
    if (!isToken(token)) {
        answers::html(response, 404, kTitle, "<p>This link is not valid.</p>");
        return;
    }
    showForm(response, token, "");
}

void changePassword(PageContext& context, const httplib::Request& request, httplib::Response& response) {
    const FormFields fields{request, context.settings.maxFieldBytes};
    const auto token = fields.text("token");
    const auto password = fields.text("password");
    const auto confirmation = fields.text("password_confirm");
    if (!fields.acceptable() || !token || !isToken(*token) || !password || !confirmation) {
        answers::html(response, 400, kTitle, "<p>This link is not valid.</p>");
        return;
    }
    // Both password checks come before the store is touched, so a mistyped form does not use up
    // the link; the client gets the form back with the same token.
    if (password->size() < kMinPasswordLength || password->size() > kMaxPasswordLength) {
        showForm(response, *token, "The password needs 8 to 256 characters.");
        return;
    }
    if (*password != *confirmation) {
        showForm(response, *token, "The two passwords differ.");
        return;
    }
    // Waiting comes before a password-work place is taken, so a request held up here keeps no
    // place from others.
    context.accountsReady.wait();
    // The store was given only the token's hash when the link was made, so the lookup needs the
    // same SHA-256 in hex.
    const std::string tokenHash{crypto::toHex(crypto::sha256(*token))};
    std::string hash{};
    {
        // The inner block gives the place back as soon as the hash is done, before the store is
        // asked.
        const PasswordWorkPlace place{context};
        hash = crypto::hashPassword(*password, context.settings.passwordIterations);
    }
    if (!context.store.resetPassword(tokenHash, hash, utcTimestamp())) {
        answers::html(response, 400, kTitle,
                      "<p>This link has been used or has expired. Ask for a new one in the app.</p>");
        return;
    }
    answers::html(response, 200, kTitle,
                  "<p>Your password has been changed. You can log in with it now.</p>");
}

} // namespace

void addPasswordResetPage(server::ServiceServer& server, PageContext& context) {
    server.Get("/account/reset", [&context](const httplib::Request& request, httplib::Response& response) {
        showLink(context, request, response);
    });
    server.answerSeparately("/account/reset");
    server.Post("/account/reset", [&context](const httplib::Request& request, httplib::Response& response) {
        changePassword(context, request, response);
    });
}

} // namespace svc::pages
