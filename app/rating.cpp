/*
 * Builds a star image's file name from the parsed number: " 07 " gives img_stellina_voto7.png,
 * "11" the default 9.
 */
#include "app/rating.h"

#include "app/service_text.h"

namespace app {
namespace {

constexpr int maxRatingImage = 10;

} // namespace

std::string ratingImageName(std::string_view rating) {
    const std::optional<int> value = wholeNumber(rating, maxRatingImage);
    return "img_stellina_voto" + (value ? std::to_string(*value) : std::string{defaultRating}) + ".png";
}

} // namespace app
