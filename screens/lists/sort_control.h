#pragma once
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/time/tween.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace app::lists {

// The results screen's sort button with its drop-down: one row per sort key of ordinaList, each with an
// ascending and a descending button.
class SortControl : public std::enable_shared_from_this<SortControl> {
public:
    // A key and a direction ("asc" or "desc") were chosen.
    using Chosen = std::function<void(const std::string& orderBy, const std::string& orderHow)>;

    // The drop-down is drawn first (hidden), then the button over it, both into the screen.
    static std::shared_ptr<SortControl> create(eng::Group& screen, Chosen chosen);

    void toggle();
    void open();
    void close();
    bool isOpen() const { return open_; }
    // The sort button's icon becomes the one for the current sort, and swells to mark the change.
    void showCurrentIcon();

    // Layout, canvas units.
    static constexpr eng::Rect buttonArea{200, 240, 420, 80};
    static constexpr float panelTop = 322;

private:
    SortControl() = default;

    Chosen chosen_;
    bool open_{false};
    std::weak_ptr<eng::Group> button_;
    std::weak_ptr<eng::Group> panel_;
    std::weak_ptr<eng::Image> icon_;
    std::weak_ptr<eng::Tween> panelTween_;
    std::weak_ptr<eng::DisplayObject> currentRing_;
    std::vector<std::pair<std::string, eng::Vec2>>
        choiceCentres_; // orderBy + "/" + orderHow -> button centre

    void buildPanel(eng::Group& screen);
    void buildButton(eng::Group& screen);
    void choose(const std::string& orderBy, const std::string& orderHow);
    void animatePanel(bool opening);
    // Rings the button of the sort in force (none while no sort is set).
    void markCurrentChoice();
};

} // namespace app::lists
