#include "engine/scene/scope.h"

#include <algorithm>

namespace eng {

void Scope::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    token_.reset();
    // Taken out first: a cancel may run code that owns or keeps more (it is cancelled at once then).
    std::vector<std::weak_ptr<Cancellable>> owned;
    owned.swap(owned_);
    for (const std::weak_ptr<Cancellable>& weak : owned) {
        if (const std::shared_ptr<Cancellable> thing = weak.lock()) {
            thing->cancel();
        }
    }
    std::vector<std::shared_ptr<void>> kept;
    kept.swap(kept_);
}

void Scope::own(const std::shared_ptr<Cancellable>& thing) {
    if (!thing) {
        return;
    }
    if (ended_) {
        thing->cancel();
        return;
    }
    owned_.push_back(thing);
    if (owned_.size() >= pruneAt_) {
        prune();
    }
}

void Scope::prune() {
    // A long-lived screen starts many short timers and tweens: forget those that are over, so the list stays
    // the size of what is still running.
    std::erase_if(owned_, [](const std::weak_ptr<Cancellable>& weak) {
        const std::shared_ptr<Cancellable> thing = weak.lock();
        return !thing || thing->over();
    });
    pruneAt_ = std::max<std::size_t>(64, owned_.size() * 2);
}

std::size_t Scope::ownedCount() const {
    return static_cast<std::size_t>(std::count_if(owned_.begin(), owned_.end(), [](const auto& weak) {
        const std::shared_ptr<Cancellable> thing = weak.lock();
        return thing && !thing->over();
    }));
}

} // namespace eng
