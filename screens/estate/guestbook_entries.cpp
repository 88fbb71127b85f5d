/*
 * Lays the guestbook out as one column by passing a running y downwards: each step starts at the y
 * it is given and hands back the next free one. drawGuestbook places the title, sends every entry
 * that has some text through drawEntry, and gives the final y both to endContentAt and to its
 * caller.
 */
#include "screens/estate/guestbook_entries.h"

#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "screens/estate/extrainfo_sections.h"

namespace app::estate_ui {
namespace {

bool isEmpty(const estate::GuestbookEntry& entry) {
    return entry.guestName.empty() && entry.guestNote.empty() && entry.entryHeading.empty() &&
           entry.entryText.empty();
}

float drawEntry(eng::Group& content, const estate::GuestbookEntry& entry, float y) {
    if (!entry.guestName.empty() || !entry.guestNote.empty()) {
        addSlotText(content, entry.nameLine(), boldStyle("defaultFontSize30", labelColour), guestbookTextLeft,
                    y, guestNameHeight);
        y += guestNameHeight;
    }
    if (!entry.entryHeading.empty()) {
        addSlotText(content, entry.entryHeading, boldStyle("defaultFontSize25", accentColour),
                    guestbookTextLeft, y, entryHeadingHeight);
        y += entryHeadingHeight;
    }
    if (!entry.entryText.empty()) {
        eng::TextStyle style = regularStyle("defaultFontSize23", secondaryColour);
        style.wrapWidth = entryTextWrapWidth;
        // Wrapped text has no height known beforehand, so the result replaces y instead of being
        // added to it.
        y = addWrappedText(content, entry.entryText, style, guestbookTextLeft, y);
    }
    // An entry with only a name and a heading, started at 64, ends at 64 + 36 + 32 + 40 = 172.
    return y + entryTextSpaceBelow;
}

} // namespace

float drawGuestbook(eng::Group& content, const std::vector<estate::GuestbookEntry>& entries, float top) {
    // The title is the same whichever labels are loaded, and has no bar under it.
    addSlotText(content, guestbookTitle, boldStyle("defaultFontSize40", accentColour), guestbookTextLeft, top,
                guestbookTitleHeight);
    float y = top + guestbookTitleHeight;
    for (const estate::GuestbookEntry& entry : entries) {
        if (!isEmpty(entry)) {
            y = drawEntry(content, entry, y);
        }
    }
    endContentAt(content, y);
    return y;
}

} // namespace app::estate_ui
