/*
 * Answers the estate search and the favourites list, which share one request format. readRequest
 * validates the fields into a ListRequest, findEstates quotes each estate for the requested stay
 * and keeps those that match, sortEstates puts them in order and writeList turns them into XML.
 * The quote is computed once per estate and travels with it in ListedEstate, so the filter, the
 * sort and the printed price all use the same amount.
 */
#include "service/form_fields.h"
#include "service/money.h"
#include "service/pages/answers.h"
#include "service/pages/media_paths.h"
#include "service/pages/pages.h"
#include "service/pages/stay_fields.h"
#include "service/server/service_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace svc::pages {
namespace {

enum class SortKey { None, Title, Price, Vote };

// A search after validation. Zone 0 means any zone. Favourites that are absent put no limit on the
// list, while a present but empty list would match no estate. Both ranges include their ends, and
// prices are in whole euros.
struct ListRequest {
    int lang{2};
    StayFields stay{};
    int zoneId{0};
    std::optional<std::vector<int>> favourites{};
    SortKey sortKey{SortKey::None};
    bool descending{false};
    std::string title{};
    std::pair<int, int> priceRange{};
    std::pair<int, int> voteRange{};
};

// An estate that passed the filter, with what the sort and the output need. favouritePosition
// matters only when the request has favourites; otherwise it is 0 for every estate.
struct ListedEstate {
    EstateSummary summary{};
    Quote quote{};
    std::size_t favouritePosition{0};
};

// Two kinds of nothing: SortKey::None for empty text, which is a valid request without a sort, and
// an empty optional for an unknown word, which readRequest refuses. The match is exact, so "Title"
// is unknown.
std::optional<SortKey> parseSortKey(std::string_view text) {
    if (text.empty()) {
        return SortKey::None;
    }
    if (text == "title") {
        return SortKey::Title;
    }
    if (text == "price") {
        return SortKey::Price;
    }
    if (text == "vote") {
        return SortKey::Vote;
    }
    return std::nullopt;
}

std::optional<ListRequest> readRequest(const FormFields& fields) {
    const auto lang = fields.lang();
    const auto stay = readStayFields(fields);
    // A missing zone field means 0, any zone. A field that is present must hold a number from 0 to
    // 999, so a malformed zone is refused rather than widened to all zones.
    const auto zone =
        fields.has("currZoneList") ? fields.number("currZoneList", 0, 999) : std::optional<int>{0};
    const auto orderBy = parseSortKey(fields.text("orderBy").value_or(""));
    const std::string orderHow{fields.text("orderHow").value_or("")};
    const auto prices = parseRange(fields.text("prRange").value_or(""), 0, 999999999);
    const auto votes = parseRange(fields.text("voteRange").value_or(""), 0, 10);
    if (!fields.acceptable() || !lang || !stay || !zone || !orderBy || !prices || !votes ||
        (orderHow != "" && orderHow != "asc" && orderHow != "desc")) {
        return std::nullopt;
    }
    ListRequest request{};
    request.lang = *lang;
    request.stay = *stay;
    request.zoneId = *zone;
    // A list that is sent but does not parse refuses the request; going on without it would answer
    // with all estates instead of the chosen ones.
    if (const auto favourites = fields.text("preflist")) {
        request.favourites = parseIdList(*favourites);
        if (!request.favourites) {
            return std::nullopt;
        }
    }
    request.sortKey = *orderBy;
    // Empty text and "asc" both mean ascending.
    request.descending = orderHow == "desc";
    request.title = fields.text("title").value_or("");
    request.priceRange = *prices;
    request.voteRange = *votes;
    return request;
}

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which bytes above 127 become where char is signed.
std::string lowered(std::string_view text) {
    std::string out{text};
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Empty means the estate is not among the favourites and must be left out. For the list 7,3,9 the
// id 3 gives 1 and the id 5 gives nothing; a repeated id counts at its first place. Without a list
// every estate gets 0, so none is dropped.
std::optional<std::size_t> favouritePosition(const ListRequest& request, int id) {
    if (!request.favourites) {
        return 0;
    }
    const auto found = std::find(request.favourites->begin(), request.favourites->end(), id);
    if (found == request.favourites->end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - request.favourites->begin());
}

bool matches(const ListRequest& request, const EstateSummary& summary, const Quote& quote) {
    // Amounts are in cents and the division drops the remainder: 25099 becomes 250 and still
    // passes an upper limit of 250.
    const long euros{quote.totalPrice / 100};
    return (request.zoneId == 0 || summary.zoneId == request.zoneId) && quote.available &&
           summary.rating >= request.voteRange.first && summary.rating <= request.voteRange.second &&
           euros >= request.priceRange.first && euros <= request.priceRange.second &&
           (request.title.empty() || lowered(summary.name).find(lowered(request.title)) != std::string::npos);
}

std::vector<ListedEstate> findEstates(PageContext& context, const ListRequest& request) {
    // Calendar, taken estates and pricings are fetched once before the loop, so the store is not
    // asked again for each estate.
    const auto calendar = context.store.seasonCalendar();
    const auto taken =
        context.store.estatesTakenDuring(request.stay.stay.checkIn, request.stay.stay.checkOut);
    const auto pricings = context.store.pricings();
    std::vector<ListedEstate> found{};
    for (auto& summary : context.store.estateSummaries(request.lang)) {
        const auto position = favouritePosition(request, summary.id);
        const auto pricing = pricings.find(summary.id);
        // An estate without pricing cannot be quoted, so it is skipped rather than listed without
        // a price.
        if (!position || pricing == pricings.end()) {
            continue;
        }
        const Quote quote{computeQuote(request.stay.stay, pricing->second, calendar,
                                       taken.count(summary.id) == 0, context.today)};
        if (matches(request, summary, quote)) {
            // The summary is moved only after matches has read it; nothing may use it later in
            // this pass.
            found.push_back({std::move(summary), quote, *position});
        }
    }
    return found;
}

// Without a sort key the agency's own order, or the order of the favourites when they are asked
// for. Ties always fall back to that order, so the answer never depends on the sort algorithm.
void sortEstates(std::vector<ListedEstate>& estates, const ListRequest& request) {
    const auto baseOrder = [&](const ListedEstate& a, const ListedEstate& b) {
        return request.favourites ? a.favouritePosition < b.favouritePosition
                                  : a.summary.listOrder < b.summary.listOrder;
    };
    // Gives -1, 0 or 1 in ascending terms and knows nothing of the direction, which the comparator
    // below applies. Without a sort key it is 0 for every pair, so only the base order counts and
    // "desc" has no effect.
    const auto compareKey = [&](const ListedEstate& a, const ListedEstate& b) -> int {
        switch (request.sortKey) {
        case SortKey::Title: {
            const std::string left{lowered(a.summary.name)};
            const std::string right{lowered(b.summary.name)};
            return left < right ? -1 : (left > right ? 1 : 0);
        }
        case SortKey::Price:
            return a.quote.totalPrice < b.quote.totalPrice
                       ? -1
                       : (a.quote.totalPrice > b.quote.totalPrice ? 1 : 0);
        case SortKey::Vote:
            return a.summary.rating < b.summary.rating ? -1 : (a.summary.rating > b.summary.rating ? 1 : 0);
        case SortKey::None:
            return 0;
        }
        return 0;
    };
    std::sort(estates.begin(), estates.end(), [&](const ListedEstate& a, const ListedEstate& b) {
        const int order{compareKey(a, b)};
        if (order != 0) {
            // Only the key is reversed, not the base order. Ratings 8, 9, 8 sorted descending give
            // 9 first, then the two 8s in their base order. Equal keys never reach this line,
            // which keeps the comparison strict, as std::sort requires.
            return request.descending ? order > 0 : order < 0;
        }
        return baseOrder(a, b);
    });
}

void writeList(PageContext& context, const ListRequest& request, const std::vector<ListedEstate>& estates,
               httplib::Response& response) {
    XmlBuilder document{};
    if (estates.empty()) {
        // The results screen looks for this marker in the text; the favourites screen draws the
        // root's children, of which there are none.
        document.open("estates", {{"pagesTotalCount", "0"}, {"result", "listEmpty"}});
        answers::xml(response, document, charsetForLang(request.lang));
        return;
    }
    // The attribute holds the number of estates, and all of them are written into this one
    // document.
    document.open("estates", {{"pagesTotalCount", std::to_string(estates.size())}});
    for (const auto& estate : estates) {
        document.open("estate");
        document.leaf("id", std::to_string(estate.summary.id));
        document.leaf("title", estate.summary.name);
        document.leaf("rating", std::to_string(estate.summary.rating));
        // A picture number of 0 or less means there is no picture, and the element stays empty.
        document.leaf("thumbnail", estate.summary.firstPicture > 0
                                       ? listThumbnailUrl(context.publicUrl, estate.summary.firstPicture)
                                       : std::string{});
        document.leaf("address", estate.summary.address);
        document.leaf("zone", estate.summary.zoneName);
        document.leaf("price", formatMoney(estate.quote.totalPrice));
        document.close();
    }
    answers::xml(response, document, charsetForLang(request.lang));
}

void answerList(PageContext& context, const httplib::Request& httpRequest, httplib::Response& response) {
    const FormFields fields{httpRequest, context.settings.maxFieldBytes};
    const auto request = readRequest(fields);
    if (!request) {
        answers::badRequest(response);
        return;
    }
    // An unknown zone is a 404, while a known zone without matches gets the empty list. Zone 0 is
    // not looked up because it stands for no restriction.
    if (request->zoneId != 0 && !context.store.zoneExists(request->zoneId)) {
        answers::notFound(response);
        return;
    }
    auto estates = findEstates(context, *request);
    sortEstates(estates, *request);
    writeList(context, *request, estates, response);
}

} // namespace

void addEstateListPage(server::ServiceServer& server, PageContext& context) {
    server.Post("/webservice/rnt_estateListSearch.aspx",
                [&context](const httplib::Request& request, httplib::Response& response) {
                    answerList(context, request, response);
                });
}

} // namespace svc::pages
