#include "app/rating.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// The lists and the estate screens draw the stars from the same rule; a rating never names another file.
TEST(RatingImage, OnlyAWholeNumberWithAnImageChoosesItsStars) {
    struct Case {
        const char* rating;
        const char* image;
    };
    const Case cases[] = {
        {"0", "img_stellina_voto0.png"},
        {"7", "img_stellina_voto7.png"},
        {"10", "img_stellina_voto10.png"},
        {" 6 ", "img_stellina_voto6.png"},
        {" 8 ", "img_stellina_voto8.png"},
        {"07", "img_stellina_voto7.png"},
        {"9", "img_stellina_voto9.png"},
        {"11", "img_stellina_voto9.png"},
        {"-1", "img_stellina_voto9.png"},
        {"7.5", "img_stellina_voto9.png"},
        {"", "img_stellina_voto9.png"},
        {"../x", "img_stellina_voto9.png"},
        {"../../x", "img_stellina_voto9.png"},
        {"4/../../etc", "img_stellina_voto9.png"},
        {"99999999999", "img_stellina_voto9.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ratingImageName(c.rating), c.image) << '"' << c.rating << '"';
    }
}

} // namespace
} // namespace app
