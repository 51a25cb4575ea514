/*
 * Shares loaded textures by path without keeping them alive. The table holds weak references, so a
 * texture lasts only while someone owns it; persistentTextures_ is the owner for those that must
 * stay. A lookup loads the image only on a miss or an expired entry.
 */
#include "ondrel/ResourceCache.h"

#include "ondrel/Image.h"

#include <iterator>
#include <utility>

namespace ondrel {

namespace {

Bstrlib::BString UpperCased(const Bstrlib::BString& path) {
    Bstrlib::BString upper = path;
    upper.toupper();
    return upper;
}

}  // namespace

boost::scoped_ptr<ResourceCache> ResourceCache::m_Instance;

ResourceCache::ResourceCache() = default;
ResourceCache::~ResourceCache() = default;

ResourceCache& ResourceCache::Instance() {
    if (!m_Instance) {
        m_Instance.reset(new ResourceCache);
    }
    return *m_Instance;
}

// Releases the persistent textures too. References obtained from Instance() dangle afterwards, and
// the next call to it builds an empty cache.
void ResourceCache::Destroy() { m_Instance.reset(); }

bool ResourceCache::GetTexture(const Bstrlib::BString& path, boost::shared_ptr<TextureResource>& texture) {
    // Paths that differ only in case share one entry; the file is still loaded by the path as
    // given.
    const Bstrlib::BString key = UpperCased(path);
    const auto found = textures_.find(key);
    if (found != textures_.end()) {
        if (boost::shared_ptr<TextureResource> living = found->second.lock()) {
            texture = std::move(living);
            return true;
        }
    }
    Image image;
    if (!image.LoadFile(path) || !image.GetTexture(texture) || !texture) {
        return false;
    }
    textures_[key] = texture;
    return true;
}

void ResourceCache::GarbageCollect() {
    for (auto entry = textures_.begin(); entry != textures_.end();) {
        // erase returns the following entry, so the loop must not advance again after it.
        entry = entry->second.expired() ? textures_.erase(entry) : std::next(entry);
    }
}

bool ResourceCache::AddPersistentTexture(const Bstrlib::BString& path) {
    boost::shared_ptr<TextureResource> texture;
    if (!GetTexture(path, texture)) {
        return false;
    }
    persistentTextures_.push_back(std::move(texture));
    return true;
}

}  // namespace ondrel
