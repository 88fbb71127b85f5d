/*
 * Checks the order in which thumbnails are loaded as the list scrolls, without a screen or a
 * network. The fixture hands the walk two actions, a cache lookup and a download, and records what
 * each was asked for. A walk goes down the rows from a given one, passes those already dealt with
 * or cached, and stops at the first download it starts or the first row out of reach. Completing
 * that download starts the walk again at the next row, so one walk has one download open at a
 * time.
 */
#include "screens/lists/list_counter.h"
#include "screens/lists/thumbnail_walk.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

namespace app::lists {
namespace {

// The walk as the list drives it: downloads wait in a queue until the test completes them, and a completed
// one resumes the walk at the next row with the offset it started with (as imgLoaded does).
class Walk : public ::testing::Test {
protected:
    struct Pending {
        std::size_t i;
        float offset;
    };

    // Each row gets the list offset at which it comes into reach. With a look-ahead of 650 and a
    // pitch of 202.5, row 1 has 650, row 4 has 42.5 and row 5 has -160. Offsets fall as the list
    // scrolls down, and a row is due once the offset is at or below its value.
    void addRows(std::size_t count) {
        for (std::size_t n = 0; n < count; ++n) {
            ImageRecord record;
            record.apt_id = std::to_string(n + 1);
            record.showOn = thumbnailLookAhead - static_cast<float>(rowPitch * static_cast<double>(n));
            walk.add(record);
        }
    }

    ThumbnailWalk::Actions actions() {
        ThumbnailWalk::Actions a;
        // The result tells the walk whether the row is done: true lets it go on, false makes it
        // ask for a download.
        a.loadImgIfExists = [this](ImageRecord& record) {
            const bool found = cached.count(record.apt_id) > 0;
            if (found) {
                shownFromCache.push_back(record.apt_id);
            }
            return found;
        };
        a.download = [this](std::size_t i, float offset) {
            // Returning false means that no download was started and no completion will come, so
            // the walk itself has to move on to the next row.
            if (refused.count(i) > 0) {
                return false;
            }
            fetched.push_back(i);
            pending.push_back({i, offset});
            return true;
        };
        return a;
    }

    void start(std::size_t i, float offset) { walk.walk(i, offset, actions()); }

    // The oldest download succeeds (and the walk goes on) or fails (and this walk ends).
    void complete(bool ok = true) {
        ASSERT_FALSE(pending.empty());
        // Copied before it is removed, because start() may queue a new download while these values
        // are still needed.
        const Pending done = pending.front();
        pending.pop_front();
        if (ok && done.i < walk.size()) {
            start(done.i + 1, done.offset);
        }
    }

    void completeAll() {
        while (!pending.empty()) {
            complete();
        }
    }

    ThumbnailWalk walk;
    std::set<std::string> cached;
    std::set<std::size_t> refused;
    std::vector<std::size_t> fetched;
    std::vector<std::string> shownFromCache;
    std::deque<Pending> pending;
};

TEST_F(Walk, AtTheTopOnlyRowsWithin650UnitsAreFetchedOneAtATime) {
    addRows(8);
    start(1, 0);
    EXPECT_EQ(fetched, (std::vector<std::size_t>{1}));
    complete();
    EXPECT_EQ(fetched, (std::vector<std::size_t>{1, 2}));
    completeAll();
    EXPECT_EQ(fetched, (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(walk.lastLoadedImg(), 4u);
    EXPECT_FALSE(walk.record(5)->isLoaded);
}

TEST_F(Walk, RowFiveWaitsForAScrollOfAtLeast160Units) {
    addRows(8);
    start(1, 0);
    completeAll();
    // Row 5 is next and has the value -160, so -159 is one unit short and -160 is just enough.
    start(walk.lastLoadedImg() + 1, -159);
    EXPECT_EQ(fetched.size(), 4u);
    start(walk.lastLoadedImg() + 1, -160);
    EXPECT_EQ(fetched, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
    completeAll();
    // 650 - 1012.5 = -362.5 is still out of reach at -160.
    EXPECT_EQ(fetched.size(), 5u);
}

TEST_F(Walk, CachedRowsAreShownWithoutADownloadAndTheWalkGoesOn) {
    addRows(5);
    cached = {"1", "2", "4"};
    start(1, 0);
    EXPECT_EQ(shownFromCache, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(fetched, (std::vector<std::size_t>{3}));
    complete();
    EXPECT_EQ(shownFromCache, (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_TRUE(pending.empty()); // row 5 (offset 810) is out of reach
    EXPECT_EQ(walk.lastLoadedImg(), 4u);
}

TEST_F(Walk, RowsFoundInTheCacheWhenDrawnAreSkipped) {
    addRows(3);
    // A row marked as loaded is passed before the cache is asked. Without the mark row 1 would be
    // fetched here, since the cache is empty.
    walk.record(1)->isLoaded = true;
    walk.record(2)->isLoaded = true;
    start(1, 0);
    EXPECT_EQ(fetched, (std::vector<std::size_t>{3}));
    EXPECT_TRUE(shownFromCache.empty());
}

TEST_F(Walk, AFailedDownloadEndsTheWalkUntilTheNextRest) {
    addRows(4);
    start(1, 0);
    complete(false);
    EXPECT_EQ(fetched, (std::vector<std::size_t>{1}));
    // isLoaded means that the row has been dealt with, not that its picture arrived. It is set
    // although the download failed.
    EXPECT_TRUE(walk.record(1)->isLoaded); // never tried again on this visit
    start(walk.lastLoadedImg() + 1, 0);
    completeAll();
    EXPECT_EQ(fetched, (std::vector<std::size_t>{1, 2, 3, 4}));
    start(1, -300);
    EXPECT_EQ(fetched.size(), 4u);
}

TEST_F(Walk, ASecondWalkDuringADownloadNeverFetchesARowTwice) {
    addRows(6);
    start(1, 0); // row 1 in flight
    // Begins at row 2 while row 1 is still on its way, so two chains of downloads now run side by
    // side.
    start(walk.lastLoadedImg() + 1, -400);
    // Starting over from row 1 must pass the rows in flight, which works because a row is marked
    // when its download starts and not when it ends.
    start(1, -400);
    completeAll();
    std::multiset<std::size_t> counted(fetched.begin(), fetched.end());
    for (std::size_t i = 1; i <= 6; ++i) {
        EXPECT_LE(counted.count(i), 1u) << "row " << i;
    }
    // Six fetches in all with at most one for each row means that each of the six was fetched
    // exactly once.
    EXPECT_EQ(counted.size(), 6u); // at -400 every row down to offset 1012.5 is in reach
}

TEST_F(Walk, ARowThatCannotBeFetchedIsPassedOver) {
    addRows(3);
    refused = {1};
    start(1, 0);
    EXPECT_EQ(fetched, (std::vector<std::size_t>{2}));
    EXPECT_TRUE(walk.record(1)->isLoaded);
}

TEST_F(Walk, NoRecordMeansNothingToDo) {
    start(1, 0);
    addRows(2);
    // Rows are numbered from 1, so with two rows both 0 and 3 lie outside and the walk does
    // nothing.
    start(0, 0);
    start(3, 0);
    EXPECT_TRUE(fetched.empty());
    EXPECT_EQ(walk.record(0), nullptr);
    EXPECT_EQ(walk.record(3), nullptr);
    walk.reset();
    EXPECT_EQ(walk.size(), 0u);
    // After a reset this reads 1, not 0, although no row has been loaded.
    EXPECT_EQ(walk.lastLoadedImg(), 1u);
}

} // namespace
} // namespace app::lists
