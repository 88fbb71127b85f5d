#pragma once
#include "app/app_context.h"
#include "app/estate_record.h"
#include "app/request_frame.h"
#include "engine/display/group.h"
#include "engine/net/http_client.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The estate detail request: one page, three variants, sent by each estate screen while it is built and
// answered into that screen only while it is shown.
namespace app::estate {

inline constexpr std::string_view detailPage = "rnt_estateDettXml.aspx";

enum class Variant {
    Plain,    // estate record, stay quote, photos, amenities, sleeps, extra info
    Price,    // `action` "price": price table, seasons, offers, long-stay discounts
    Guestbook // `action` "guestbook": the entries (no dates, no guests)
};

// The page's own fields in order, after the frame's `formpost` and `mobilexml`:
// [action,] lang, id[, dtS, dtE, numPers_adult, numPers_childOver, numPers_childMin].
std::vector<FormField> requestFields(Variant variant, const ClConfig& config);

// The sending steps: the fields from clConfig, the loading indicator in the screen, the request through the
// frame. `done` runs only while the screen's scope lasts: once the screen is left (or rebuilt, as the
// previous/next arrows and a language change do) the answer is dropped unread, and only a transport
// failure still writes its console line.
eng::HttpRequestRef sendEstateRequest(Variant variant, eng::Group& screen, eng::HttpCompletion done,
                                      eng::Scope& owner);

struct Received {
    bool forScreen{false};            // false: a transport error (written to the console)
    std::optional<eng::XmlNode> root; // when forScreen: the answer's root; nullopt when it holds no element
};
// The receiving steps: a transport error writes "Network error - download failed: " + text and leaves the
// loading indicator turning; otherwise the loading indicator goes and the text is read in the character set
// of the language in force.
Received receiveEstateAnswer(const eng::HttpResponse& response);

// What the detail and booking screens keep of a plain answer.
void keepEstateRecord(const eng::XmlNode& plainRoot); // currEstateTB = root position 1
void keepEstateGallery(
    const eng::XmlNode& plainRoot); // currEstateGallery = root position 3 ("no gallery": empty)

// The kept estate record (currEstateTB), read.
EstateRecord currentEstate();

} // namespace app::estate
