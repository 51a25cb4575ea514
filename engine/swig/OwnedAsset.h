#pragma once
// The release of an asset that a script owns. The tree deletes the assets it holds, so an owned handle
// collected while its asset has a parent leaves the asset to the tree instead of deleting it under it. An
// asset whose own event is firing waits for the next frame step (ondrel/ReleasedAssets.h).

#include "ondrel/ReleasedAssets.h"

namespace ondrel::script {

template <class T>
void ReleaseOwnedAsset(void* object) {
    T* asset = static_cast<T*>(object);
    if (asset->GetParent() == nullptr) {
        DeleteReleasedAsset(asset);
    }
}

}  // namespace ondrel::script
