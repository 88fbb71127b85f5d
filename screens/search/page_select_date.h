#pragma once
#include "engine/display/group.h"

// The check-in date screen: the check-in date stepped by day, month and year, never before the earliest
// check-in date; every step is kept at once, and the confirm button returns to the search form.
namespace app::page_select_date {

eng::GroupRef create();

} // namespace app::page_select_date
