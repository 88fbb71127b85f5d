/*
 * Builds the booking screen in two stages. create() shows the header and back button and asks for
 * fresh estate data; the answer then brings the price bar and, if the stay is available, the
 * client panel or guest form with its submit button. Pressing that button sends the stay together
 * with the client's or guest's fields, and the reservation's answer leads to the reservation area,
 * to the login screen or to a message above the button. The state lives in the screen's scope, and
 * the callbacks hold it weakly, so an answer that arrives after it has gone changes nothing here.
 */
#include "screens/account/page_apt_book.h"

#include "app/client.h"
#include "app/dates/date_text.h"
#include "app/estate_chrome.h"
#include "app/estate_request.h"
#include "app/forms/forms.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/device/console.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/engine.h"
#include "screens/account/form_answers.h"
#include "screens/account/form_screen.h"
#include "screens/account/guest_form.h"
#include "screens/account/page_cl_login.h"

#include <optional>

namespace app::page_apt_book {
namespace {

using namespace account;

constexpr float priceBarTop{aptHeaderBottom + 10};
constexpr float priceBarWidth{620};
constexpr float priceBarHeight{60};
constexpr float priceLabelLeft{35};
constexpr float priceAmountRight{605};
// The form's top follows from the price bar: aptHeaderBottom + 10 + 60 + 16. The panel's text
// lines are offsets from it, so moving the bar moves them along.
constexpr float formTop{priceBarTop + priceBarHeight + 16};
constexpr float panelHeight{140};
constexpr float panelCornerRadius{12};
constexpr float panelPadding{24};
constexpr float panelGap{12};
constexpr float panelGreetingY{formTop + 46};
constexpr float panelEmailY{formTop + 100};
constexpr eng::Color panelFill{255, 255, 255, 255};
constexpr eng::Color panelBorder{222, 213, 200, 255};
constexpr float messageGap{14};

// Its form group is the guest form or the logged-in panel; its request is the reservation.
struct BookScreen : FormScreenState {
    // Weak, since the state does not own the screen; refreshed() stops when the group has gone.
    std::weak_ptr<eng::Group> screen;
    // The estate request has its own handle, apart from the inherited `request`, which
    // sendReservation assigns later.
    eng::HttpRequestRef refresh;
    GuestForm guest;
};
using StateRef = std::shared_ptr<BookScreen>;

void drawPriceBar(eng::Group& screen, const std::string& deposit) {
    auto bar = eng::Image::create("img_totalpricebg.png", priceBarWidth, priceBarHeight);
    bar->setAnchor(0.5f, 0);
    bar->setPosition(eng::canvasWidth / 2, priceBarTop);
    screen.insert(bar);
    const float centreY = priceBarTop + priceBarHeight / 2;
    auto amount =
        eng::Text::create(estate::euroAmount(deposit), boldStyle("defaultFontSize40", accentColour));
    amount->setAnchor(1, 0.5f);
    amount->setPosition(priceAmountRight, centreY);
    screen.insert(amount);
    auto label =
        eng::Text::create(ctx().label("mobileAcconto") + ":", boldStyle("defaultFontSize30", labelColour));
    label->setAnchor(0, 0.5f);
    label->setPosition(priceLabelLeft, centreY);
    // The amount is created before the label because the label gets the width it leaves: an amount
    // 150 wide leaves 605 - 35 - 150 - 16 = 404.
    squeezeToWidth(*label, priceAmountRight - priceLabelLeft - amount->measuredWidth() - 16);
    screen.insert(label);
}

// The logged-in client's panel: a card with the greeting, and the e-mail the booking is made for; no fields.
float drawClientPanel(eng::Group& panel) {
    const ClientRecord& client = ctx().clConfig.clDett;
    auto card = eng::RectShape::create(formRight - formLeft, panelHeight, panelCornerRadius);
    card->fill = panelFill;
    card->stroke = panelBorder;
    card->strokeWidth = 2;
    card->setPosition(formLeft, formTop);
    panel.insert(card);

    auto greeting = eng::Text::create(ctx().label("mobileWelcome") + ", " + client.name_full.value_or(""),
                                      boldStyle("defaultFontSize35", accentColour));
    greeting->setAnchor(0.5f, 0.5f);
    greeting->setPosition(eng::canvasWidth / 2, panelGreetingY);
    squeezeToWidth(*greeting, formRight - formLeft - 2 * panelPadding);
    panel.insert(greeting);

    auto caption =
        eng::Text::create(ctx().label("mobileFormEmail") + ":", boldStyle("defaultFontSize27", labelColour));
    caption->setAnchor(0, 0.5f);
    caption->setPosition(formLeft + panelPadding, panelEmailY);
    squeezeToWidth(*caption, captionMaxWidth);
    panel.insert(caption);
    // measuredWidth() is multiplied by the scale because the caption may have been squeezed.
    // Measured 300 at scale 0.8, it ends at 44 + 240 = 284, so the e-mail starts at 296 and has
    // 620 - 24 - 296 = 300 left.
    const float emailLeft = caption->x + caption->measuredWidth() * caption->xScale + panelGap;
    // A client record without an e-mail leaves this text empty; the panel is still drawn at its
    // full height.
    auto email = eng::Text::create(client.email.value_or(""), regularStyle("defaultFontSize27", labelColour));
    email->setAnchor(0, 0.5f);
    email->setPosition(emailLeft, panelEmailY);
    squeezeToWidth(*email, formRight - panelPadding - emailLeft);
    panel.insert(email);
    return formTop + panelHeight;
}

void booked(BookScreen& state, const ReservationOutcome& outcome) {
    state.message->setText(ctx().label("mobileMsg_reservationCreated"));
    // The message line was inserted into the screen, not into the form's group, so the
    // confirmation stays visible after the form and the submit area go.
    state.closeForm();
    // The address is settled now and captured by value, so the timer needs neither the outcome nor
    // this screen's state when it fires.
    const std::string address = reservationAreaToOpen(outcome.address, ctx().reservationAreaUrl);
    stashTimer("bookOpenBrowser", openBrowserMs,
               [address] { eng::Engine::current().device().openUrl(address); });
    standardScreenChange("init_search", eng::Effect::CrossFade, returnToSearchMs);
}

// "Exists" and "WrongUsernameOrPassword": the login screen shows the message, and brings the user back here.
void toLogin(BookScreen& state, const char* messageLabel) {
    // Set before the change starts: a screen built with showsLastError reads this text while it is
    // being built, then clears it.
    ctx().clConfig.lastError = ctx().label(messageLabel);
    state.submit->showButton();
    standardScreenChange(page_cl_login::screenType, eng::Effect::CrossFade);
}

void reservationAnswered(BookScreen& state, const std::string& answer) {
    // The language that stayFields sends as "lang" also decides how the answer's bytes are read.
    const eng::XmlCharset charset = eng::charsetForLang(ctx().clConfig.langId);
    const ReservationOutcome outcome = readReservationAnswer(answer, ctx().reservationAreaUrl, charset);
    if (outcome.booked) {
        // The codes below are compared whole. "<error>Exists</error>" gives "Exists" and matches,
        // while any extra character, even a line break, sends the answer to the last branch.
        booked(state, outcome);
    } else if (outcome.code == "Exists") {
        toLogin(state, "mobileMsg_emailExists");
    } else if (outcome.code == "WrongUsernameOrPassword") {
        toLogin(state, "mobileMsg_WrongUsernameOrPassword");
    } else {
        state.message->setText(shownCode(outcome.code, charset));
        // Replaces the loading indicator, so the user can correct the form and press again.
        state.submit->showButton();
    }
}

void sendReservation(eng::Scope& scope, const StateRef& state, const std::vector<FormField>& fields) {
    std::weak_ptr<BookScreen> weak = state;
    // The state keeps the request, so the callback refers back to the state weakly rather than
    // keeping it alive.
    state->request = sendFrameRequest(
        eng::Engine::current().http(), ctx().requestHost, reservationPage, "POST", PageEffect::Changes,
        fields,
        [weak](const eng::HttpResponse& response) {
            if (!frameAnswerOk(response, [](const std::string& line) { eng::console(line); })) {
                return; // the loading indicator stays in the button's place
            }
            if (const auto self = weak.lock()) {
                reservationAnswered(*self, response.text);
            }
        },
        scope);
}

void pressBook(eng::Scope& scope, const std::weak_ptr<BookScreen>& weak) {
    const auto state = weak.lock();
    if (!state) {
        return;
    }
    std::vector<FormField> fields = stayFields(ctx().clConfig);
    // The login state is read again at the press. A logged-in client has no fields to check, so
    // the form check runs for guests alone.
    if (ctx().clConfig.loggedIn()) {
        const std::vector<FormField> client = clientFields(ctx().clConfig);
        fields.insert(fields.end(), client.begin(), client.end());
    } else {
        if (!state->check.run()) {
            // Nothing has been sent and the button has not been replaced, so the guest can correct
            // the fields and press again.
            return;
        }
        const std::vector<FormField> guest = guestFields(state->guest);
        fields.insert(fields.end(), guest.begin(), guest.end());
    }
    state->submit->showLoading();
    sendReservation(scope, state, fields);
}

void drawForm(eng::Scope& scope, const StateRef& state, eng::Group& screen) {
    std::weak_ptr<BookScreen> weak = state;
    auto form = eng::Group::create();
    form->name = "bookingForm";
    screen.insert(form);
    // The inserted group belongs to the screen; this weak reference is what closeForm() later
    // removes.
    state->form = form;
    float bottom = 0;
    if (ctx().clConfig.loggedIn()) {
        bottom = drawClientPanel(*form);
    } else {
        // Runs on edits in the guest rows, so a field's check result can follow what is typed.
        const FormEditCallback formInputCallback = [weak] {
            if (const auto self = weak.lock()) {
                self->check.recheck();
            }
        };
        bottom = drawGuestForm(*form, state->guest, formTop, formInputCallback);
        // Must follow drawGuestForm, which fills the rows whose fields and captions the checks
        // take.
        addGuestChecks(state->check, state->guest);
    }
    // Placed from the lower edge of whichever form was drawn, so panel and guest form share the
    // code from here on.
    state->message = createMessageLine(screen, bottom + messageGap, submitAreaTop - messageButtonGap);
    state->submit.emplace(screen, "BOOK NOW!", scope.guard([&scope, weak] { pressBook(scope, weak); }));
    state->submit->showButton();
}

void refreshed(eng::Scope& scope, const StateRef& state, const std::optional<eng::XmlNode>& root) {
    const auto screen = state->screen.lock();
    if (!screen) {
        return;
    }
    // An answer without an estate record leaves the one kept before it; its quote then counts as not
    // available.
    if (root && !root->child(estate::estateRecordPosition).isAbsent()) {
        estate::keepEstateRecord(*root);
    } else {
        eng::console("no estate record");
    }
    getAptHeader(*screen);
    // Without a root the quote is read from an absent node, so a failed refresh ends in the "Not
    // Available" branch.
    const estate::StayQuote quote =
        estate::readStayQuote(root ? root->child(estate::stayQuotePosition) : eng::XmlNode::absent());
    // Drawn before the availability test, so the deposit bar appears in both cases.
    drawPriceBar(*screen, quote.deposit);
    if (!quote.isAvailable()) {
        // No form or submit area is made on this path, so no reservation can be sent. The message
        // line may therefore reach down to the canvas edge, less the gap.
        state->message = createMessageLine(*screen, formTop + 40, eng::canvasHeight - messageButtonGap);
        state->message->setText("Not Available");
        return;
    }
    drawForm(scope, state, *screen);
}

} // namespace

std::vector<FormField> stayFields(const ClConfig& config) {
    // All guests are sent as adults: a guestsNum of 4 gives numPers_adult "4" and both child
    // counts "0".
    return {{"lang", std::to_string(config.langId)},
            {"id", config.currEstateID},
            {"dtS", dateText::dateToString(config.dataCheckin)},
            {"dtE", dateText::dateToString(config.dataCheckout)},
            {"numPers_adult", std::to_string(config.guestsNum)},
            {"numPers_childOver", "0"},
            {"numPers_childMin", "0"}};
}

std::vector<FormField> clientFields(const ClConfig& config) {
    // A record without an e-mail still sends the field, with an empty value.
    return {{"client_id", config.clId}, {"client_contact_email", config.clDett.email.value_or("")}};
}

eng::GroupRef create(eng::Scope& scope) {
    eng::GroupRef screen = newScreenWithHeader(screenType);
    getBackBtn(*screen);

    auto state = scope.keep(std::make_shared<BookScreen>());
    // Set before the request is sent, because refreshed() reaches the screen through it.
    state->screen = screen;
    std::weak_ptr<BookScreen> weak = state;
    state->refresh = estate::sendEstateRequest(
        estate::Variant::Plain, *screen,
        [&scope, weak](const eng::HttpResponse& response) {
            // The answer is handed to receiveEstateAnswer even when the state has gone; drawing
            // needs both forScreen and a living state.
            const estate::Received received = estate::receiveEstateAnswer(response);
            const auto self = weak.lock();
            if (received.forScreen && self) {
                refreshed(scope, self, received.root);
            }
        },
        scope);
    return screen;
}

} // namespace app::page_apt_book
