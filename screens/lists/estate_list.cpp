/*
 * Runs a scrolling list of estates from request to finished thumbnails. loadList empties the list
 * and sends a request; the caller's callback passes the parsed answer to drawList, which builds
 * the rows and starts the thumbnail walk. Each finished download resumes the walk at the next
 * record, and a scroll coming to rest starts it again. Rows, entries and image records share one
 * numbering from 1, so they are filled and cleared together. Callbacks hold the list weakly, and
 * two serial numbers let late answers and downloads be recognised and dropped.
 */
#include "screens/lists/estate_list.h"

#include "app/app_context.h"
#include "app/loading.h"
#include "app/navigation.h"
#include "app/picture_download.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/device/console.h"
#include "engine/display/shape.h"
#include "engine/engine.h"
#include "screens/lists/estate_list_request.h"
#include "screens/lists/list_counter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace app::lists {
namespace {

constexpr eng::Rect counterPlate{20, 884, 140, 56};
// "No data found" stands in the middle of the list area.
constexpr float noDataCentreY{listWindow.y + listWindow.h / 2};
constexpr float noDataWidth{620};
// Has to match thumbnailSlot in list_row.cpp, which is the same 185 by 95, or the pictures no
// longer cover their slots.
constexpr eng::Vec2 thumbnailSize{185, 95};
// Where a downloaded thumbnail waits until it is placed in its row.
constexpr float offCanvas = -2000;

// i counts from 1, so the first row's spinner is listThumb1. The rows of the next answer use the
// same names again.
std::string spinnerName(std::size_t i) {
    return "listThumb" + std::to_string(i);
}

} // namespace

// Moving from (100, 400) to (103, 406) is 6 units down and counts as a scroll; a move of exactly 5
// is still a tap.
bool movedBeyondTap(const eng::TouchEvent& event) {
    return std::fabs(event.pos.x - event.start.x) > tapSlop ||
           std::fabs(event.pos.y - event.start.y) > tapSlop;
}

EstateList::EstateList(RowLayout layout, Hooks hooks, eng::Scope& scope)
    : layout_{layout}, hooks_{std::move(hooks)}, scope_{scope} {}

std::shared_ptr<EstateList> EstateList::create(const eng::GroupRef& screen, RowLayout layout, Hooks hooks,
                                               eng::Scope& scope) {
    // The constructor is private, which std::make_shared cannot reach. A local class of a member
    // function can, and its own public constructor gives make_shared something to call.
    struct Made final : EstateList {
        Made(RowLayout l, Hooks h, eng::Scope& s) : EstateList{l, std::move(h), s} {}
    };
    std::shared_ptr<EstateList> list = std::make_shared<Made>(layout, std::move(hooks), scope);
    std::weak_ptr<EstateList> weak = list;
    list->screen_ = screen;

    eng::ScrollView::Options options;
    options.width = eng::canvasWidth;
    options.height = eng::canvasHeight;
    options.mask = listWindow;
    // The view stores this handler, so it holds the list weakly: a view that outlives the list
    // neither keeps it alive nor calls into it.
    options.onRest = scope.guard([weak](float y) {
        if (auto self = weak.lock()) {
            self->listScrolled(y);
        }
    });
    auto view = eng::ScrollView::create(std::move(options));
    // Only a weak reference is kept here, so the view has to go into the screen before the local
    // reference ends.
    list->scrollView_ = view;
    screen->insert(view);
    return list;
}

// Empties all three containers at once, because entries_[i - 1] and walk_.record(i) must describe
// the same row. rows_ is held weakly, so objects that are already gone are skipped.
void EstateList::clearRows() {
    for (const auto& drawn : rows_) {
        if (const auto object = drawn.lock()) {
            object->removeSelf();
        }
    }
    rows_.clear();
    entries_.clear();
    walk_.reset();
}

void EstateList::loadList(const std::vector<FormField>& fields, ListAnswered listAnswered) {
    // The records go with their rows: a walk started by a scroll meanwhile finds nothing to fetch.
    clearRows();
    if (request_) {
        request_->cancel();
    }
    // The callback keeps the serial it was sent with. If request 2 goes out while 1 is pending, an
    // answer to 1 finds requestSerial_ at 2 and is dropped, even if it slips past the cancel.
    const std::uint64_t serial = ++requestSerial_;
    std::weak_ptr<EstateList> weak = weak_from_this();
    request_ = sendFrameRequest(
        eng::Engine::current().http(), ctx().requestHost, estateListPage, "POST", PageEffect::Reads, fields,
        [weak, serial, listAnswered = std::move(listAnswered)](const eng::HttpResponse& response) {
            const auto self = weak.lock();
            if (!self || serial != self->requestSerial_) {
                return;
            }
            listAnswered(response);
        },
        scope_);
    if (auto view = scrollView()) {
        view->scrollToTop();
    }
    if (auto screen = screen_.lock()) {
        showLoading(*screen);
    }
}

// The order matters: total_ is set before the hooks and the counter read it, and the rows exist
// before the walk looks for their records.
void EstateList::drawList(const eng::XmlNode& root) {
    const EstateListAnswer answer = readEstateListAnswer(root);
    // Downloads started for the previous rows carry the old serial, so imgLoaded will not put
    // their pictures into new rows that have the same numbers.
    ++drawSerial_;
    clearRows();
    total_ = answer.total;
    hideLoading();
    if (hooks_.afterLoadingHidden) {
        hooks_.afterLoadingHidden();
    }
    if (hooks_.beforeRows) {
        hooks_.beforeRows(answer);
    }
    drawRows(answer);
    loadListImgs(1, 0);
    // With 2 estates in all this is 2; from 3 upwards it is 3.
    shown_ = std::min(rowsInView, total_);
    if (firstLoad_) {
        firstLoad_ = false;
        if (hooks_.createListControls) {
            hooks_.createListControls();
        }
    } else if (auto counter = counter_.lock()) {
        // The controls are built once, so later answers only renew the counter's text. It is also
        // made visible again, since showNoData may have hidden it in between.
        counter->setText(firstCounterText(total_));
        showCounter(true);
    }
}

// Stacks the rows downwards, offset being the distance of the current row from listTop. Each pass
// adds one item to rows_, entries_ and walk_, which keeps their numbering in step.
void EstateList::drawRows(const EstateListAnswer& answer) {
    const auto view = scrollView();
    if (!view) {
        return;
    }
    float offset = 0;
    for (const EstateEntry& entry : answer.estates) {
        // Taken before the entry is added, so the first row gets 1. The tap handler, the spinner
        // name and the image record all use this number.
        const std::size_t i = entries_.size() + 1;
        DrawnRow row = drawRow(entry, layout_, rowHandlers(i), spinnerName(i));
        row.group->setPosition(rowLeft, listTop + offset);
        if (hooks_.decorateRow) {
            hooks_.decorateRow(*row.group, entry);
        }
        view->content()->insert(row.group);
        rows_.push_back(row.group);
        entries_.push_back(entry);

        ImageRecord record;
        record.listItem = row.group;
        record.img = row.placeholder;
        record.apt_id = entry.id;
        record.apt_img = entry.thumbnailUrl;
        record.spinner = row.spinner;
        // Falls as the rows go down, like the content's position when it is scrolled. With
        // standard fonts the second row has offset 202.5, so its value is 202.5 below the first
        // row's.
        record.showOn = thumbnailLookAhead - offset;
        record.thumbnailArea = row.thumbnailArea;
        walk_.add(std::move(record));
        // The local record has been moved from, so the stored one is looked up again and used from
        // here on.
        ImageRecord& added = *walk_.record(i);
        // A picture already in the cache goes into its row at once, without waiting for the walk.
        added.isLoaded = loadImgIfExists(added);

        // A standard row is 182.5 high, so with the gap of 20 the second row stands at 346 + 202.5
        // = 548.5.
        offset += row.height + rowGap;
    }
    // Room under the last row; invisible, it only lengthens the content.
    auto room = eng::RectShape::create(rowWidth, listBottomRoom);
    room->fill.reset();
    room->isVisible = false;
    // The last gap is taken off again: after three standard rows the offset is 607.5 and the room
    // starts at 346 + 587.5 = 933.5. The max keeps an empty list from placing it above listTop.
    room->setPosition(rowLeft, listTop + std::max(0.0f, offset - rowGap));
    view->content()->insert(room);
    // Kept among the rows so that clearRows removes it too. It has no entry, which makes rows_ one
    // longer than entries_.
    rows_.push_back(room);
}

// The row's button owns these handlers, so they reach the list through a weak reference and know
// their row only by its number.
RowHandlers EstateList::rowHandlers(std::size_t i) {
    std::weak_ptr<EstateList> weak = weak_from_this();
    RowHandlers handlers;
    handlers.onEvent = [weak](const eng::TouchEvent& event) {
        if (event.phase != eng::TouchPhase::Moved || !movedBeyondTap(event)) {
            return;
        }
        if (const auto self = weak.lock()) {
            if (const auto view = self->scrollView()) {
                // The scroll view takes the touch over from the button, so a drag that starts on a
                // row moves the list.
                view->takeFocus(event);
            }
        }
    };
    handlers.onRelease = [weak, i] {
        if (const auto self = weak.lock()) {
            self->openEstate(i);
        }
    };
    return handlers;
}

void EstateList::openEstate(std::size_t i) {
    // i counts from 1, and the entries may have been cleared since the row was drawn.
    if (i < 1 || i > entries_.size()) {
        return;
    }
    std::weak_ptr<EstateList> weak = weak_from_this();
    // The entry is copied into the callback, which runs later, when entries_ may hold another
    // answer. The scroll position is read only when the callback runs.
    standardScreenChange("apt_dett", eng::Effect::Flip, [weak, i, entry = entries_[i - 1]] {
        if (const auto self = weak.lock(); self && self->hooks_.tapAction) {
            self->hooks_.tapAction(i, entry, self->contentY());
        }
    });
}

// Returns true when a usable picture was in the cache and has been handed to the row, false when
// it has to be downloaded.
bool EstateList::loadImgIfExists(ImageRecord& record) {
    const std::optional<std::string> file = thumbnailCacheName(record.apt_id);
    if (!file || !eng::Engine::exists()) {
        return false;
    }
    // A file that is no picture we decode (an error page kept by an earlier run, a refused picture) counts
    // as no file: it is fetched again.
    if (!cachedPictureUsable(eng::Engine::current().http().tempDir() + "/" + *file)) {
        return false;
    }
    setImgProps(eng::Image::create(*file, thumbnailSize.x, thumbnailSize.y, eng::ImageSource::Temp), record);
    return true;
}

// Places a picture in the row's thumbnail area and stops the placeholder's turning. A row that has
// been removed meanwhile is left alone. Both the cache path and the download path end here.
void EstateList::setImgProps(const eng::ImageRef& image, ImageRecord& record) {
    const auto row = record.listItem.lock();
    if (!row || row->removed()) {
        return;
    }
    image->alpha = 1;
    image->setSize(thumbnailSize.x, thumbnailSize.y);
    // With the anchor at the top left, the position is the corner of thumbnailArea.
    image->setAnchor(0, 0);
    image->setPosition(record.thumbnailArea.x, record.thumbnailArea.y);
    const auto placeholder = record.img.lock();
    const auto& children = row->children();
    const auto at = std::find(children.begin(), children.end(), placeholder);
    // Goes in right after the placeholder, so it covers it while the texts, the price plate and
    // added buttons stay above. In a row from drawRow the placeholder is child 3, so the picture
    // becomes child 4. Without a placeholder it goes on top.
    row->insert(at == children.end() ? children.size() : static_cast<std::size_t>(at - children.begin()) + 1,
                image);
    if (const auto spinner = record.spinner.lock()) {
        spinner->pause();
    }
}

// The actions hold a bare this, so they must not be used after the list is gone. loadListImgs
// builds them afresh for each walk.
ThumbnailWalk::Actions EstateList::walkActions() {
    ThumbnailWalk::Actions actions;
    actions.loadImgIfExists = [this](ImageRecord& record) { return loadImgIfExists(record); };
    actions.download = [this](std::size_t i, float offset) { return startDownload(i, offset); };
    return actions;
}

void EstateList::loadListImgs(std::size_t i, float offset) {
    walk_.walk(i, offset, walkActions());
}

// Returns whether a download was started. The completion gets the row number, the scroll offset
// and the draw serial, which is all imgLoaded needs to check the row and carry on the walk.
bool EstateList::startDownload(std::size_t i, float offset) {
    const ImageRecord* record = walk_.record(i);
    // A missing record also gives no file name, so once file has passed the check below, record is
    // not null.
    const std::optional<std::string> file = record ? thumbnailCacheName(record->apt_id) : std::nullopt;
    if (!file) {
        // Service data never names a file unless it is a plain number.
        eng::console("thumbnail skipped: the estate id is not a number");
        return false;
    }
    const std::uint64_t serial = drawSerial_;
    std::weak_ptr<EstateList> weak = weak_from_this();
    eng::Engine::current().http().download(
        record->apt_img, *file,
        [weak, i, offset, serial](const eng::DownloadResult& result) {
            if (const auto self = weak.lock()) {
                self->imgLoaded(i, offset, serial, result);
            }
        },
        scope_);
    return true;
}

// Finishes one download and continues the chain. After an error or an unusable picture the chain
// stops here, and the next walk comes from a scroll coming to rest or a new answer.
void EstateList::imgLoaded(std::size_t i, float offset, std::uint64_t drawSerial,
                           const eng::DownloadResult& result) {
    if (result.isError) {
        eng::console("Network error - download failed");
        return;
    }
    // Another answer has replaced the rows, or the row has gone: the file stays in the cache for next time.
    if (drawSerial != drawSerial_) {
        return;
    }
    ImageRecord* record = walk_.record(i);
    const auto row = record ? record->listItem.lock() : nullptr;
    if (!row || row->removed()) {
        return;
    }
    // An answer that is no picture we decode (an error page, a refused picture) fails like a download that
    // never came: the placeholder keeps turning.
    if (!pictureArrived(result)) {
        return;
    }
    auto image =
        eng::Image::create(result.fileName, thumbnailSize.x, thumbnailSize.y, eng::ImageSource::Temp);
    // Keeps the new picture out of sight until setImgProps gives it its place in the row.
    image->setPosition(offCanvas, offCanvas);
    setImgProps(image, *record);
    // The last record has no successor: with 5 rows, picture 5 ends the chain. The same offset is
    // passed on, so the whole chain works for the position it started at.
    if (i < walk_.size()) {
        loadListImgs(i + 1, offset);
    }
}

void EstateList::listScrolled(float y) {
    loadListImgs(walk_.lastLoadedImg() + 1, y);
    // Updated even when there is no counter, so shown() follows the scroll position either way.
    shown_ = shownAtRest(y, total_);
    // With no rows drawn (loading, or nothing found) there is nothing to count.
    if (const auto counter = counter_.lock(); counter && !entries_.empty()) {
        counter->setText(lists::counterText(shown_, total_));
    }
}

std::string EstateList::counterText() const {
    const auto counter = counter_.lock();
    return counter ? counter->text() : std::string{};
}

// Needs total_ for its first text, which drawList sets before it calls createListControls. The
// plate is inserted before the text, so the text lies on top of it.
void EstateList::createCounter(eng::Group& screen) {
    auto plate = eng::Image::create("img_bg_contatore.png", counterPlate.w, counterPlate.h);
    plate->setPosition(counterPlate.x, counterPlate.y);
    screen.insert(plate);
    counterPlate_ = plate;

    auto text = eng::Text::create(firstCounterText(total_), boldStyle("defaultFontSize30", whiteColour));
    text->setAnchor(0.5f, 0.5f);
    text->setPosition(counterPlate.x + counterPlate.w / 2, counterPlate.y + counterPlate.h / 2);
    screen.insert(text);
    counter_ = text;
}

void EstateList::showCounter(bool shown) {
    if (const auto plate = counterPlate_.lock()) {
        plate->isVisible = shown;
    }
    if (const auto counter = counter_.lock()) {
        counter->isVisible = shown;
    }
}

void EstateList::showMessage(const std::string& text, float fontSize, float centreY, float wrapWidth) {
    removeMessage();
    const auto view = scrollView();
    if (!view) {
        return;
    }
    eng::TextStyle style;
    style.fontSize = fontSize;
    style.weight = eng::FontWeight::Bold;
    style.color = labelColour;
    style.align = eng::TextAlign::Center;
    style.wrapWidth = wrapWidth;
    auto message = eng::Text::create(text, style);
    message->setAnchor(0.5f, 0.5f);
    // Centred across the canvas, but centreY is in the content's units, so the message moves with
    // the list.
    message->setPosition(eng::canvasWidth / 2, centreY);
    view->content()->insert(message);
    message_ = message;
}

void EstateList::showNoData(const std::string& text) {
    hideLoading();
    // noDataCentreY is 336 + 312 = 648. That is the middle of the window while the content is at
    // its top, where loadList has sent it.
    showMessage(text, cssFontSize("defaultFontSize30"), noDataCentreY, noDataWidth);
    // Rows that a scroll could still count have gone with the last request.
    total_ = 0;
    shown_ = 0;
    if (const auto counter = counter_.lock()) {
        counter->setText("");
    }
    showCounter(false);
}

void EstateList::removeMessage() {
    if (const auto message = message_.lock()) {
        message->removeSelf();
    }
    // Makes a second call do nothing.
    message_.reset();
}

void EstateList::scrollTo(float y) {
    if (const auto view = scrollView()) {
        view->scrollTo(y);
    }
}

float EstateList::contentY() const {
    const auto view = scrollView();
    // Without a scroll view the position reads as 0, the top of the list.
    return view ? view->contentY() : 0;
}

} // namespace app::lists
