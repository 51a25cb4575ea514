#pragma once
// ResourceCache: the process-wide texture cache. It hands out shared references to the texture of an image
// file by path (compared without case) and loads the file only when no living reference to its texture
// exists: the cache itself holds weak references, so a texture lives while a node, an image, a script or
// the persistent list holds it, and is loaded again once it is gone. Textures added as persistent live until
// the cache is destroyed.
// UI thread only (textures are created there); the cache takes no lock.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/TextureResource.h"

#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <map>
#include <vector>

namespace ondrel {

class ONDREL_API ResourceCache {
public:
    // The cache, created on first use (again after Destroy).
    static ResourceCache& Instance();
    // Deletes the cache, releasing every texture reference it holds (the persistent ones included).
    static void Destroy();

    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;
    ~ResourceCache();

    // The texture of the image file at `path`: the living one loaded before, else the file is loaded through
    // Image (LoadFile, GetTexture). False, with `texture` and the cache unchanged, when the
    // file cannot be loaded or no texture can be made (always off the UI thread for a texture not alive).
    bool GetTexture(const Bstrlib::BString& path, boost::shared_ptr<TextureResource>& texture);

    // Forgets the paths whose texture no longer lives.
    void GarbageCollect();

    // GetTexture, and on success keeps the texture alive until the cache is destroyed.
    bool AddPersistentTexture(const Bstrlib::BString& path);

private:
    ResourceCache();

    static boost::scoped_ptr<ResourceCache> m_Instance;

    // By upper-cased path.
    std::map<Bstrlib::BString, boost::weak_ptr<TextureResource>> textures_;
    std::vector<boost::shared_ptr<TextureResource>> persistentTextures_;
};

}  // namespace ondrel
