#pragma once
#include "app/estate_record.h"
#include "engine/display/group.h"

#include <vector>

// The guestbook screen's content: the fixed title, then each entry's name line, heading line and text, every
// entry pushed down by the full height of the one above.
namespace app::estate_ui {

inline constexpr const char* guestbookTitle = "Guestbook";
inline constexpr float guestbookTitleHeight{64};
inline constexpr float guestbookTextLeft{25};
inline constexpr float guestNameHeight{36};
inline constexpr float entryHeadingHeight{32};
inline constexpr float entryTextWrapWidth{580};
inline constexpr float entryTextSpaceBelow{40};

// Stacks the title and the entries into the content group from `top`; returns the lower edge. A line an
// entry lacks (no name and no note, no heading, no text) takes no room; an entry lacking all is left out.
float drawGuestbook(eng::Group& content, const std::vector<estate::GuestbookEntry>& entries, float top);

} // namespace app::estate_ui
