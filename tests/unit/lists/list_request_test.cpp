/*
 * Builds the list request's form fields from a search configuration and compares the encoded body
 * with literal text. A query, from resultsQuery or favouritesQuery, supplies what differs between
 * the two screens; estateListFields merges it with the configuration, and frameBody adds the
 * leading fields and encodes the values. Field order is part of what is checked.
 */
#include "app/request_frame.h"
#include "app/startup.h"
#include "screens/lists/estate_list_request.h"

#include <gtest/gtest.h>

#include <string>

namespace app::lists {
namespace {

// The search of 5 to 8 March 2013 for 2 guests, in English, before any sort was chosen.
ClConfig defaultSearch() {
    ClConfig config = buildClConfig(0, buildZoneListLang()[1]);
    // The last number is the weekday counted from Sunday as 1: 5 March 2013 was a Tuesday, so 3.
    config.dataCheckin = {2013, 3, 5, 10, 0, 0, 3};
    config.dataCheckout = {2013, 3, 8, 10, 0, 0, 6};
    return config;
}

// Every field after the zone is the same for both screens, written out here once.
const std::string tail = "&title=&currConfigList=&prRange=1%7C999999&voteRange=0%7C10&agentID=0&currPage=0"
                         "&numPerPage=1";

TEST(ListRequestBody, DefaultSearchAsksForAllZonesUnsorted) {
    // With no sort chosen, orderBy and orderHow are still sent, as empty values.
    const ClConfig config = defaultSearch();
    EXPECT_EQ(frameBody(estateListFields(config, resultsQuery(config))),
              "formpost=true&mobilexml=true&lang=2&dtS=20130305&dtE=20130308&numPers_adult=2"
              "&numPers_childOver=0&numPers_childMin=0&currZoneList=0&orderBy=&orderHow=" +
                  tail);
}

TEST(ListRequestBody, ChosenZoneSortLanguageAndGuestsAreSent) {
    ClConfig config = defaultSearch();
    config.selectedZone = {17, "Rome Parioli"};
    config.orderBy = "price";
    config.orderHow = "desc";
    config.langId = 6;
    config.guestsNum = 5;
    // A stay across the year's end, late in the evening: only the calendar day is sent, so 23:30
    // must not shift either date.
    config.dataCheckin = {2012, 12, 30, 23, 30, 0, 1};
    config.dataCheckout = {2013, 1, 2, 23, 30, 0, 4};
    EXPECT_EQ(frameBody(estateListFields(config, resultsQuery(config))),
              "formpost=true&mobilexml=true&lang=6&dtS=20121230&dtE=20130102&numPers_adult=5"
              "&numPers_childOver=0&numPers_childMin=0&currZoneList=17&orderBy=price&orderHow=desc" +
                  tail);
}

TEST(ListRequestBody, FavouritesAskForEveryZoneAndNameTheirIdsBeforeTheSort) {
    ClConfig config = defaultSearch();
    config.selectedZone = {6, "Trevi Fountain"};
    config.orderBy = "vote";
    config.orderHow = "asc";
    // The stored zone 6 is overridden by 0, and preflist appears between the zone and the sort;
    // the results query has no such field.
    EXPECT_EQ(frameBody(estateListFields(config, favouritesQuery("12|7|30"))),
              "formpost=true&mobilexml=true&lang=2&dtS=20130305&dtE=20130308&numPers_adult=2"
              "&numPers_childOver=0&numPers_childMin=0&currZoneList=0&preflist=12%7C7%7C30&orderBy=vote"
              "&orderHow=asc" +
                  tail);
}

TEST(ListRequestBody, FieldNamesComeInTheServicesOrder) {
    const ClConfig config = defaultSearch();
    std::string names;
    for (const FormField& field : estateListFields(config, favouritesQuery("1"))) {
        names += field.name + ",";
    }
    // formpost and mobilexml are missing here because frameBody adds them, not estateListFields.
    EXPECT_EQ(names, "lang,dtS,dtE,numPers_adult,numPers_childOver,numPers_childMin,currZoneList,preflist,"
                     "orderBy,orderHow,title,currConfigList,prRange,voteRange,agentID,currPage,numPerPage,");
}

} // namespace
} // namespace app::lists
