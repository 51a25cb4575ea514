/*
 * Deletes released assets, but holds back one that has a script event of its own firing, because
 * the event belongs to the object that would be destroyed. DeleteReleasedAsset makes that choice
 * at once, and held assets go into one process-wide list. They stay there until
 * DeleteWaitingAssets is called and finds them idle, so that call has to be repeated for assets
 * still firing.
 */
#include "ondrel/ReleasedAssets.h"

#include "ondrel/Asset.h"
#include "ondrel/Node.h"
#include "ondrel/SceneGraphObject.h"
#include "ondrel/lists/IListItem.h"

#include <utility>
#include <vector>

namespace ondrel {

namespace {

// A list item is judged by its own IsFiringOwnEvent and three script events, and returns before
// the casts below. Other assets are tested for the base events first, then for focus events and
// node input events if the casts succeed.
bool IsFiringOwnEvent(Asset& asset) {
    if (auto* item = dynamic_cast<IListItem*>(&asset)) {
        return item->IsFiringOwnEvent() || asset.GetOnLoad_Script().IsFiring() ||
               asset.GetOnUnload_Script().IsFiring() || asset.GetOnDetached_Script().IsFiring();
    }
    if (asset.GetOnLoad_Script().IsFiring() || asset.GetOnUnload_Script().IsFiring() ||
        asset.GetOnUpdate().IsFiring() || asset.GetOnDetached_Script().IsFiring()) {
        return true;
    }
    if (auto* object = dynamic_cast<SceneGraphObject*>(&asset);
        object != nullptr && (object->GetOnFocusIn().IsFiring() || object->GetOnFocusOut().IsFiring())) {
        return true;
    }
    auto* node = dynamic_cast<Node*>(&asset);
    return node != nullptr &&
           (node->GetOnPress().IsFiring() || node->GetOnRelease().IsFiring() ||
            node->GetOnReleaseOutside().IsFiring() || node->GetOnRollOver().IsFiring() ||
            node->GetOnRollOut().IsFiring() || node->GetOnKeyDown().IsFiring() || node->GetOnKeyUp().IsFiring() ||
            node->GetOnMouseDown().IsFiring() || node->GetOnMouseMove().IsFiring() ||
            node->GetOnMouseUp().IsFiring());
}

// The waiting assets; those still waiting when the process ends are deleted then.
class WaitingAssets {
public:
    WaitingAssets() = default;
    WaitingAssets(const WaitingAssets&) = delete;
    WaitingAssets& operator=(const WaitingAssets&) = delete;
    ~WaitingAssets() {
        for (Asset* asset : assets_) {
            delete asset;
        }
    }

    void Add(Asset* asset) { assets_.push_back(asset); }
    void DeleteIdle() {
        std::vector<Asset*> still;
        // The member is emptied before the loop, so a destructor that releases further assets can
        // call Add without disturbing the iteration. With A idle and B firing, and A's deletion
        // adding C, the list ends as C, B.
        for (Asset* asset : std::exchange(assets_, {})) {
            if (IsFiringOwnEvent(*asset)) {
                still.push_back(asset);
            } else {
                delete asset;
            }
        }
        assets_.insert(assets_.end(), still.begin(), still.end());
    }

private:
    std::vector<Asset*> assets_;
};

WaitingAssets& Waiting() {
    static WaitingAssets waiting;
    return waiting;
}

}  // namespace

void DeleteReleasedAsset(Asset* asset) {
    if (asset == nullptr) {
        return;
    }
    if (IsFiringOwnEvent(*asset)) {
        Waiting().Add(asset);
    } else {
        delete asset;
    }
}

void DeleteWaitingAssets() { Waiting().DeleteIdle(); }

}  // namespace ondrel
