#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The prices screen: the estate's long-stay discounts, special offers, prices by number of guests for the
// three seasons and the season calendar, from a fresh price request on every visit.
namespace app::page_apt_price {

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_apt_price
