/*
 * Checks the form fields an estate request carries for each variant, first as an ordered list and
 * then as the body text sent for them. Both tests start from the same searched stay, so the
 * differences come from the variant alone. Field order counts, because the lists and the bodies
 * are compared whole.
 */
#include "app/estate_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::estate {
namespace {

ClConfig searchedStay() {
    ClConfig config;
    config.langId = 4;
    config.currEstateID = "417";
    // Months count from 1 and are padded in the request: 2013, 3, 5 becomes 20130305, and the hour
    // is not sent.
    config.dataCheckin = CalDate{2013, 3, 5, 10, 0, 0, 3};
    config.dataCheckout = CalDate{2013, 3, 8, 10, 0, 0, 6};
    config.guestsNum = 3;
    return config;
}

// Joins each field as name=value, so one vector comparison covers names, values and order.
std::vector<std::string> rendered(const std::vector<FormField>& fields) {
    std::vector<std::string> out;
    for (const FormField& field : fields) {
        out.push_back(field.name + "=" + field.value);
    }
    return out;
}

TEST(EstateRequestFields, ThreeVariantsInOrder) {
    const ClConfig config = searchedStay();
    EXPECT_EQ(rendered(requestFields(Variant::Plain, config)),
              (std::vector<std::string>{"lang=4", "id=417", "dtS=20130305", "dtE=20130308", "numPers_adult=3",
                                        "numPers_childOver=0", "numPers_childMin=0"}));
    EXPECT_EQ(rendered(requestFields(Variant::Price, config)),
              (std::vector<std::string>{"action=price", "lang=4", "id=417", "dtS=20130305", "dtE=20130308",
                                        "numPers_adult=3", "numPers_childOver=0", "numPers_childMin=0"}));
    // The guestbook request leaves out the dates and the guest counts even though the
    // configuration holds them.
    EXPECT_EQ(rendered(requestFields(Variant::Guestbook, config)),
              (std::vector<std::string>{"action=guestbook", "lang=4", "id=417"}));
}

TEST(EstateRequestFields, TheFrameBodyOfEachVariant) {
    const ClConfig config = searchedStay();
    // frameBody puts formpost and mobilexml in front of the variant's own fields, so action comes
    // third.
    EXPECT_EQ(
        frameBody(requestFields(Variant::Price, config)),
        "formpost=true&mobilexml=true&action=price&lang=4&id=417&dtS=20130305&dtE=20130308&numPers_adult=3"
        "&numPers_childOver=0&numPers_childMin=0");
    EXPECT_EQ(frameBody(requestFields(Variant::Guestbook, config)),
              "formpost=true&mobilexml=true&action=guestbook&lang=4&id=417");
}

} // namespace
} // namespace app::estate
