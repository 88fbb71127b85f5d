#pragma once
#include "app/request_frame.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/net/http_client.h"
#include "engine/widgets/scroll_view.h"
#include "engine/xml/xml_node.h"
#include "screens/lists/estate_entry.h"
#include "screens/lists/list_row.h"
#include "screens/lists/thumbnail_walk.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app::lists {

// The part of the canvas where the list shows (the white window of img_mask-scroll.png).
inline constexpr eng::Rect listWindow{0, 336, 640, 624};
// A touch that moves more than this on either axis scrolls the list instead of tapping a row.
inline constexpr float tapSlop = 5;
// Room under the last row, so it can be scrolled clear of the plates at the bottom of the screen.
inline constexpr float listBottomRoom = 110;

// Whether a moving touch has gone beyond a tap.
bool movedBeyondTap(const eng::TouchEvent& event);

// The list machinery both list screens share: the scroll view, the rows of the last answer, the image records
// with the lazy thumbnail walk, the position counter and the row taps. Each screen holds its own instance.
class EstateList : public std::enable_shared_from_this<EstateList> {
public:
    using ListAnswered = std::function<void(const eng::HttpResponse&)>;

    // What the screen adds to the shared steps.
    struct Hooks {
        // drawList, right after the loading indicator is hidden (the screen's own loading items go here).
        std::function<void()> afterLoadingHidden;
        // drawList, before the rows are drawn: the whole answer (the results screen notes the ids).
        std::function<void(const EstateListAnswer&)> beforeRows;
        // Each row once it is drawn (the favourites screen adds its delete button).
        std::function<void(eng::Group& row, const EstateEntry& entry)> decorateRow;
        // After the first drawn answer: the screen's fixed controls (the counter among them).
        std::function<void()> createListControls;
        // A row was tapped: runs in the screen change's timer, after disposeTweens and before the estate
        // screen is entered. i counts from 1; contentY is the list's position at that moment.
        std::function<void(std::size_t i, const EstateEntry& entry, float contentY)> tapAction;
    };

    // Builds the scroll view into the screen. The list request and the thumbnail downloads are the screen
    // scope's, and so is the scroll view's rest handler: once the screen is left none of them runs.
    static std::shared_ptr<EstateList> create(const eng::GroupRef& screen, RowLayout layout, Hooks hooks,
                                              eng::Scope& scope);

    // loadList: the rows go, the request is sent (one, no retry), the list returns to its top and the loading
    // indicator shows. Only the answer to the latest request reaches listAnswered: an older one arriving late
    // never replaces what a newer request asked for.
    void loadList(const std::vector<FormField>& fields, ListAnswered listAnswered);
    // Draws a parsed answer and starts the thumbnail walk at the top.
    void drawList(const eng::XmlNode& root);

    bool loadImgIfExists(ImageRecord& record);
    void setImgProps(const eng::ImageRef& image, ImageRecord& record);
    void loadListImgs(std::size_t i, float offset);
    // The list came to rest at y.
    void listScrolled(float y);

    // The counter plate at the bottom left of the screen.
    void createCounter(eng::Group& screen);
    // A message in the list area (it scrolls with the list); replaces the one shown.
    void showMessage(const std::string& text, float fontSize, float centreY, float wrapWidth);
    void removeMessage();
    // An answer with nothing to draw: the loading indicator goes, the text shows centred in the list area,
    // and the counter (if built) is cleared and hidden, as it is absent when the first answer has no rows.
    // The next drawn answer brings it back.
    void showNoData(const std::string& text);

    // At once, no animation (the position of a list the user comes back to).
    void scrollTo(float y);
    float contentY() const;
    eng::ScrollViewRef scrollView() const { return scrollView_.lock(); }

    int total() const { return total_; }
    int shown() const { return shown_; }
    bool firstLoad() const { return firstLoad_; }
    std::size_t rowCount() const { return entries_.size(); }
    const std::vector<EstateEntry>& entries() const { return entries_; }
    std::string counterText() const;
    ThumbnailWalk& walk() { return walk_; }

private:
    EstateList(RowLayout layout, Hooks hooks, eng::Scope& scope);

    RowLayout layout_;
    Hooks hooks_;
    eng::Scope& scope_; // the screen's, which keeps the screen's state and so outlives this list
    std::weak_ptr<eng::Group> screen_; // where the loading indicator goes
    std::weak_ptr<eng::ScrollView> scrollView_;
    std::weak_ptr<eng::Text> counter_;
    std::weak_ptr<eng::DisplayObject> counterPlate_;
    std::weak_ptr<eng::Text> message_;
    std::vector<std::weak_ptr<eng::DisplayObject>> rows_; // the rows and the room under them
    std::vector<EstateEntry> entries_;
    ThumbnailWalk walk_;
    int total_{0};
    int shown_{3};
    bool firstLoad_{true};
    eng::HttpRequestRef request_;
    // Tell the answers and the drawn lists apart, so late completions can see they are out of date.
    std::uint64_t requestSerial_{0};
    std::uint64_t drawSerial_{0};

    void clearRows();
    void showCounter(bool shown);
    void drawRows(const EstateListAnswer& answer);
    RowHandlers rowHandlers(std::size_t i);
    void openEstate(std::size_t i);
    bool startDownload(std::size_t i, float offset);
    void imgLoaded(std::size_t i, float offset, std::uint64_t drawSerial, const eng::DownloadResult& result);
    ThumbnailWalk::Actions walkActions();
};

using EstateListRef = std::shared_ptr<EstateList>;

} // namespace app::lists
