#pragma once
// The release of an asset that a script owns. The tree deletes the assets it holds, so an owned handle
// collected while its asset has a parent leaves the asset to the tree instead of deleting it under it.

namespace ondrel::script {

template <class T>
void ReleaseOwnedAsset(void* object) {
    T* asset = static_cast<T*>(object);
    if (asset->GetParent() == nullptr) {
        delete asset;
    }
}

}  // namespace ondrel::script
