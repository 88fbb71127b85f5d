#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The check-in date screen: the check-in date stepped by day, month and year, never before the earliest
// check-in date; every step is kept at once, and the confirm button returns to the search form.
namespace app::page_select_date {

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_select_date
