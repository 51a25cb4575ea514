/*
 * Checks that the resource cache shares textures by path without owning them, except for those
 * added as persistent. The tests write small PNG files, ask for them through Get, and then delete
 * the file or drop the reference. With the file gone, a successful Get can only come from the
 * cache, and a failing one shows that the cache had nothing left to give. GL texture names tell
 * whether a texture was really released.
 */
#include "ondrel/Movie.h"
#include "ondrel/ResourceCache.h"
#include "ondrel/Startup.h"

#include "kit/HeadlessStage.h"
#include "kit/TempDeviceRoot.h"
#include "platform/Messages.h"

#include <FreeImage.h>
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Bstrlib::BString;
using ondrel::ResourceCache;
using Texture = boost::shared_ptr<ondrel::TextureResource>;

// Textures need the engine started, a GL context and the test's thread as the UI thread; pictures are PNG
// files written under a fresh device root. The cache is destroyed after each test.
class ResourceCacheTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ondrelInitialize());
        ASSERT_TRUE(stage_.initialized());
        // The old thread id is saved before it is replaced, so that TearDown can put it back for
        // other tests in the process.
        previousUiThread_ = ondrel::Movie::g_dwThreadId;
        ondrel::Movie::g_dwThreadId = platform::GetCurrentThreadId();
        device_.emplace();
    }

    void TearDown() override {
        // The cache goes first, while the engine, the GL context and the UI thread id are still in
        // place, because destroying it releases the persistent textures. The stage is a member and
        // outlives this function.
        ResourceCache::Destroy();
        device_.reset();
        ondrel::Movie::g_dwThreadId = previousUiThread_;
        ondrelDeinitialize();
    }

    // Writes a 4 x 4 picture of one grey level as a PNG file at root/<name>.
    void WritePicture(const std::string& name, std::uint8_t grey = 128) const {
        FIBITMAP* bitmap = FreeImage_Allocate(4, 4, 24);
        for (unsigned y = 0; y < 4; ++y) {
            BYTE* row = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
            // A row is 4 pixels of 3 bytes, so 12 bytes are filled. Going through the scan line
            // pointer keeps the code independent of how FreeImage pads its rows.
            std::fill(row, row + 12, grey);
        }
        ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, (root() / name).c_str(), 0));
        FreeImage_Unload(bitmap);
    }

    void DeletePicture(const std::string& name) const { ASSERT_TRUE(fs::remove(root() / name)); }

    // Instance is asked for on every call rather than kept, because a test may destroy the cache
    // and go on with a new one.
    static bool Get(const char16_t* path, Texture& texture) {
        return ResourceCache::Instance().GetTexture(BString(path), texture);
    }

    const fs::path& root() const { return device_->path(); }

private:
    std::optional<testkit::ScopedDeviceRoot> device_;
    testkit::HeadlessStage stage_{16, 16};
    std::uint32_t previousUiThread_ = 0;
};

TEST_F(ResourceCacheTest, APathInAnyCaseGivesTheLivingTextureWithoutLoadingTheFileAgain) {
    WritePicture("picture.png");
    Texture first;
    ASSERT_TRUE(Get(u"\\picture.png", first));
    ASSERT_TRUE(first);
    EXPECT_NE(first->GetName(), 0u);
    EXPECT_TRUE(glIsTexture(first->GetName()));

    // Without the file a second load would fail, so success here proves that the differently
    // written path found the living entry.
    DeletePicture("picture.png");
    Texture second;
    ASSERT_TRUE(Get(u"\\PICTURE.Png", second));
    EXPECT_EQ(second, first);
}

TEST_F(ResourceCacheTest, ATextureNobodyHoldsIsReleasedAndItsFileLoadedAgain) {
    WritePicture("picture.png");
    Texture texture;
    ASSERT_TRUE(Get(u"\\picture.png", texture));
    const GLuint released = texture->GetName();
    // This drops the only reference the test has. If the cache held a strong one, the GL name
    // would still be valid in the next check.
    texture.reset();
    // The cache keeps no texture alive: the last holder's release gave the name back.
    EXPECT_FALSE(glIsTexture(released));

    // The file is still there at this point, so the load after collecting succeeds; the new
    // texture may get the same GL name, which is why the names are not compared.
    ResourceCache::Instance().GarbageCollect();
    ASSERT_TRUE(Get(u"\\picture.png", texture));
    EXPECT_TRUE(glIsTexture(texture->GetName()));

    // Without collecting, a stale entry is loaded again as well; the file is needed for that.
    texture.reset();
    DeletePicture("picture.png");
    EXPECT_FALSE(Get(u"\\picture.png", texture));
    EXPECT_FALSE(texture);
}

TEST_F(ResourceCacheTest, CollectingKeepsTheTexturesThatLive) {
    WritePicture("kept.png");
    WritePicture("dropped.png");
    Texture kept;
    Texture dropped;
    ASSERT_TRUE(Get(u"\\kept.png", kept));
    ASSERT_TRUE(Get(u"\\dropped.png", dropped));
    dropped.reset();
    // Only the kept picture's file is deleted, so the final Get succeeds only if collecting left
    // the entry of the living texture in place.
    DeletePicture("kept.png");

    ResourceCache::Instance().GarbageCollect();
    Texture again;
    ASSERT_TRUE(Get(u"\\kept.png", again));
    EXPECT_EQ(again, kept);
}

TEST_F(ResourceCacheTest, FilesThatGiveNoTextureFailAndLeaveTheReferenceAlone) {
    WritePicture("other.png");
    Texture held;
    ASSERT_TRUE(Get(u"\\other.png", held));
    const Texture before = held;

    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before the cache tries to read it.
    std::ofstream(root() / "text.png") << "not a picture";
    struct Case {
        const char* what;
        const char16_t* path;
    };
    const Case cases[] = {{"missing", u"\\missing.png"}, {"not a picture", u"\\text.png"}, {"empty path", u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Get(c.path, held));
        // The caller's reference is written only on success, so a failed request leaves the
        // texture already held unchanged instead of clearing it.
        EXPECT_EQ(held, before);
    }
}

TEST_F(ResourceCacheTest, OffTheUiThreadOnlyLivingTexturesAreHandedOut) {
    WritePicture("living.png");
    WritePicture("unloaded.png");
    Texture living;
    ASSERT_TRUE(Get(u"\\living.png", living));

    Texture fromWorker;
    // Starts as true so that the check below fails if the worker never stores its answer.
    bool unloaded = true;
    std::thread worker([&] {
        Texture none;
        unloaded = Get(u"\\unloaded.png", none);
        ASSERT_TRUE(Get(u"\\living.png", fromWorker));
    });
    // The join comes before the results are read, since the worker writes to these variables
    // without a lock.
    worker.join();
    EXPECT_FALSE(unloaded);
    EXPECT_EQ(fromWorker, living);
}

TEST_F(ResourceCacheTest, PersistentTexturesLiveUntilTheCacheIsDestroyed) {
    WritePicture("preloaded.png");
    EXPECT_FALSE(ResourceCache::Instance().AddPersistentTexture(BString(u"\\missing.png")));
    // The path is given in capitals and asked for in small letters below, so persistent entries
    // follow the same case rule as ordinary ones.
    ASSERT_TRUE(ResourceCache::Instance().AddPersistentTexture(BString(u"\\PRELOADED.PNG")));

    // Every other holder gone and the file deleted: the cache still hands out the preloaded texture.
    DeletePicture("preloaded.png");
    Texture texture;
    ASSERT_TRUE(Get(u"\\preloaded.png", texture));
    const GLuint name = texture->GetName();
    texture.reset();
    ResourceCache::Instance().GarbageCollect();
    ASSERT_TRUE(Get(u"\\preloaded.png", texture));
    EXPECT_EQ(texture->GetName(), name);
    // The test's reference must go before Destroy; otherwise the texture would stay alive through
    // it and the GL name would remain valid.
    texture.reset();

    ResourceCache::Destroy();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_FALSE(Get(u"\\preloaded.png", texture)) << "a new cache knows nothing of the old one's textures";
}

}  // namespace
