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
// answered into that screen only while it is still the one shown.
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
// frame. The completion is dropped unrun once `owner` has expired.
eng::HttpRequestRef sendEstateRequest(Variant variant, eng::Group& screen, eng::HttpCompletion done,
                                      std::weak_ptr<const void> owner);

// The screen that sent a request: its type, and the group it was built into.
struct ScreenTicket {
    std::string type;
    std::weak_ptr<eng::Group> group;
};
// The ticket of the screen being built now (currPageType and the screen's group).
ScreenTicket ticketOfScreenBeingBuilt();
// Still shown: currPageType names the screen's type and its group is still the screen shown, so an answer for
// a screen the user left (or that was rebuilt, as the previous/next arrows and a language change do) is
// never drawn.
bool stillShown(const ScreenTicket& ticket);

struct Received {
    bool forScreen{false}; // false: a transport error (written to the console) or the screen is left
    std::optional<eng::XmlNode> root; // when forScreen: the answer's root; nullopt when it holds no element
};
// The receiving steps: a transport error writes "Network error - download failed: " + text and leaves the
// loading indicator turning; an answer for a screen no longer shown is dropped unread; otherwise the loading
// indicator goes and the text is read in the character set of the language in force.
Received receiveEstateAnswer(const eng::HttpResponse& response, const ScreenTicket& ticket);

// What the detail and booking screens keep of a plain answer.
void keepEstateRecord(const eng::XmlNode& plainRoot); // currEstateTB = root position 1
void keepEstateGallery(
    const eng::XmlNode& plainRoot); // currEstateGallery = root position 3 ("no gallery": empty)

// The kept estate record (currEstateTB), read.
EstateRecord currentEstate();

} // namespace app::estate
