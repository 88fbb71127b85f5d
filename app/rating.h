#pragma once
#include <string>
#include <string_view>

// An estate's rating as the lists and the estate screens show it: a row of stars.
namespace app {

// The rating of an estate whose answer has none.
inline constexpr std::string_view defaultRating = "9";

// The star image for a rating: "img_stellina_voto" + rating + ".png" when the rating is a whole number from 0
// to 10 (the images there are); the image of rating 9 for anything else, so service data never names another
// file.
std::string ratingImageName(std::string_view rating);

} // namespace app
