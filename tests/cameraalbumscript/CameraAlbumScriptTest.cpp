// "camera_album_svc" in a page script: the class and its members, the one image that every thumbnail shows and
// that keeps the service alive, OnDBUpdate fired by the simulated indexer, and the wrappers' errors.

#include "shellscript/ShellScriptFixture.h"

#include "CameraAlbumScriptModule.h"

#include "Parvel/ShellScriptModule.h"
#include "kit/DebugOutputCapture.h"
#include "platform/Messages.h"
#include "platform/AlbumPrograms.h"
#include "platform/RegistryNotify.h"

#include <FreeImage.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace cameraalbumscript {
namespace {

namespace album = platform::album_simulation;

// Runs Lua snippets against the camera album module inside a started shell application and
// compares what comes back as text. The fixture prepares a private runtime folder, registers the
// module, starts the shell, writes a square and a wide picture, and loads the module into the
// script state. A test then creates the service in the script, drives it with Run and reads values
// with Eval. Changes from the simulated programs arrive only when a test calls Settle. Objects die
// by garbage collection, so tests about lifetime clear the variables and collect explicitly.
std::string Jpeg(int width, int height) {
    struct Unload {
        void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
    };
    struct CloseMemory {
        void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
    };
    // The pixels are never set, as only the size matters; FreeImage allocates them as zero, which
    // is black.
    const std::unique_ptr<FIBITMAP, Unload> bitmap(FreeImage_Allocate(width, height, 24));
    const std::unique_ptr<FIMEMORY, CloseMemory> memory(FreeImage_OpenMemory());
    FreeImage_SaveToMemory(FIF_JPEG, bitmap.get(), memory.get(), 90);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory.get(), &data, &size);
    // Copies with an explicit length, since JPEG data contains zero bytes, and does so before the
    // stream that owns the buffer closes on return.
    return std::string(reinterpret_cast<const char*>(data), size);
}

class CameraAlbumScriptTest : public shellscript::ShellScriptFixture {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and that
        // string is the folder's name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "album-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) runtime_ = pattern;
        ::setenv("PARVEL_RUNTIME_DIR", (runtime_ / "run").c_str(), 1);
        // The module has to be registered before the script below asks for it with require.
        Parvel::RegisterServiceScriptModule("camera_album_svc", &luaopen_camera_album_svc);
        ShellScriptFixture::SetUp();
        MakeHostFile("Pictures/square.jpg", Jpeg(400, 400));
        MakeHostFile("Pictures/wide.jpg", Jpeg(900, 300));
        ASSERT_EQ(Run("require 'camera_album_svc'"), "");
    }
    void TearDown() override {
        // The script's service has to go while the shell still runs. Lua frees an object with a
        // finalizer only in the cycle after the one that ran it, hence two collections. The state
        // can be null if SetUp stopped early, because googletest calls TearDown even then.
        if (state != nullptr) Run("album = nil collectgarbage() collectgarbage()");
        platform::WaitForRegistryNotifications();
        ShellScriptFixture::TearDown();
        Parvel::RegisterServiceScriptModule("camera_album_svc", nullptr);
        ::unsetenv("PARVEL_RUNTIME_DIR");
        // With an error code the removal does not throw, so a leftover file cannot fail a test.
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }

    // Lets the broker deliver the changes, the UI thread run what they posted and the simulated programs'
    // windows (on this thread) take their messages.
    void Settle() {
        // The order matters: run the dispatcher first and it would miss whatever the notifications
        // are about to post.
        platform::WaitForRegistryNotifications();
        application->GetMainDispatcher().ProcessAll();
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&message);
    }

private:
    std::filesystem::path runtime_;
    // As a member it is in place before SetUp and lasts until after TearDown, so start and
    // shutdown are captured too.
    testkit::DebugOutputCapture log_;  // the album log
};

TEST_F(CameraAlbumScriptTest, MembersAnswer) {
    // The first entry has a path and three more fields, the second only a path, so both full and
    // missing properties can be asked for.
    ASSERT_TRUE(album::WriteMediaList(u"\\Pictures\\square.jpg:3:4:first\r\n\\Pictures\\wide.jpg\r\n"));
    ASSERT_EQ(Run("album = OrvoCameraAlbum() initialised = album:Init(3)"), "");
    struct Case {
        const char* expression;
        const char* value;
    };
    // The rows share one service and run in order. GetActualWidth gives 0 until the thumbnail of
    // image 0 is made, then 400. The refused Init calls leave the two images in place. Property 2
    // holds "first", which reads as 0 when asked for as a number, and a reversed range such as
    // GetRandom(5, 4) gives its first bound. A missing video gives an image of width 0, not nil.
    // select('#', ...) counts results, which proves that a method returns nothing.
    const Case cases[] = {
        {"initialised", "false"},
        {"album:Init(-1)", "false"},
        {"album:Init(65536)", "false"},
        {"swig_type(album)", "Parvel::Services::CameraAlbum::OrvoCameraAlbum *"},
        {"album:GetImageCount()", "2"},
        {"album:GetImageFilePath(1)", "\\Pictures\\wide.jpg"},
        {"album:GetImageFilePath(7)", ""},
        {"album:GetImageFileType(0)", "0"},
        {"album:GetImageFileType(-1)", "-1"},
        {"album:IsItemPlayable(0)", "false"},
        {"album:GetItemPropertyAsString(2, 0)", "first"},
        {"album:GetItemPropertyAsString(0, 0)", ""},
        {"album:GetItemPropertyAsInt(0, 0)", "3"},
        {"album:GetItemPropertyAsInt(1, 0)", "4"},
        {"album:GetItemPropertyAsInt(2, 0)", "0"},
        {"album:GetEnableSlideshow()", "1"},
        {"album:GetRandom(5, 5)", "5"},
        {"album:GetRandom(5, 4)", "5"},
        {"album:EnableScaladoCodec()", "1"},
        {"album:IsCameraEnabled()", "true"},
        {"album:IsDBExists()", "true"},
        {"album:GetActualWidth()", "0"},
        {"album:GetThumbnailImage(0):GetWidth()", "256"},
        {"album:GetActualWidth()", "400"},
        {"album:LoadImageFromFile('\\\\Pictures\\\\wide.jpg'):GetHeight()", "128"},
        {"album:GetVideoThumbnail('\\\\Pictures\\\\none.3gp'):GetWidth()", "0"},
        {"select('#', album:CreateProcess('\\\\windows\\\\x.exe', '-a'))", "0"},
        {"select('#', album:StartTickCount())", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(std::string("tostring(") + c.expression + ")"), c.value) << c.expression;
}

TEST_F(CameraAlbumScriptTest, TickCountsCrossExactly) {
    ASSERT_EQ(Run("album = OrvoCameraAlbum() album:StartTickCount()"), "");
    // 70000 is more than 16 bits can hold, so a narrowed count would come back as 4464.
    clock.AdvanceMilliseconds(70000);
    EXPECT_EQ(Eval("tostring(album:TickCountDelta())"), "70000");
    // Only a lower bound, since the clock's starting value is not fixed here.
    EXPECT_EQ(Eval("tostring(album:GetTickCount() >= 70000)"), "true");
}

TEST_F(CameraAlbumScriptTest, OneImageForEveryThumbnail) {
    ASSERT_TRUE(album::WriteMediaList(u"\\Pictures\\square.jpg\r\n\\Pictures\\wide.jpg\r\n"));
    ASSERT_EQ(Run("album = OrvoCameraAlbum() album:Init(3)\n"
                  "first = album:GetThumbnailImage(0)\n"
                  "second = album:GetThumbnailImage(1)"),
              "");
    // Compares the objects behind the two handles, as each call may hand the script a handle of
    // its own.
    EXPECT_EQ(Eval("tostring(swig_equals(first, second))"), "true");
    // The square picture alone would be 256 high; 128 comes from the 900 x 300 one.
    EXPECT_EQ(Eval("first:GetHeight()"), "128") << "the first handle shows the second thumbnail";
    EXPECT_EQ(Eval("swig_type(first)"), "ondrel::Image *");

    // The image keeps the service alive after the script drops it.
    ASSERT_EQ(Run("album = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(Eval("second:GetWidth()"), "256");
    ASSERT_EQ(Run("first, second = nil, nil collectgarbage() collectgarbage()"), "");
}

TEST_F(CameraAlbumScriptTest, OnDBUpdateFiresWhenTheIndexerUpdates) {
    album::AlbumIndexer indexer({u"\\Pictures", std::nullopt});
    // The handler is connected before Init so that no early update is missed, and it keeps each
    // value it receives.
    ASSERT_EQ(Run("album = OrvoCameraAlbum() updates = {}\n"
                  "album.OnDBUpdate:connect(function(value) updates[#updates + 1] = value end)\n"
                  "album:Init(2)"),
              "");
    ASSERT_TRUE(indexer.started());
    Settle();
    // Drops whatever starting up reported, so the count below belongs to the single Update call.
    ASSERT_EQ(Run("updates = {}"), "");
    ASSERT_TRUE(indexer.Update());
    Settle();
    EXPECT_EQ(Eval("#updates .. ':' .. tostring(updates[1])"), "1:1");
    // The two are the pictures written by SetUp; no media list was written in this test.
    EXPECT_EQ(Eval("album:GetImageCount()"), "2") << "the scan of \\Pictures";
    EXPECT_TRUE(FailsWith("album.OnDBUpdate = 1", "This variable is immutable")) << "this module's own text";
    ASSERT_EQ(Run("album = nil collectgarbage() collectgarbage()"), "");
    // Closing reaches the indexer as a message to its window on this thread, so the queue has to
    // be emptied before the check.
    Settle();
    EXPECT_TRUE(indexer.closed()) << "a service of mode 2 closes the indexer when it is collected";
}

TEST_F(CameraAlbumScriptTest, WrongObjectsRaise) {
    // The dot call passes the object by hand, which lets a nil or, below, an object of another
    // class stand where the album belongs. Both must raise a script error and not reach the
    // service.
    EXPECT_TRUE(FailsWith("local album = OrvoCameraAlbum() album.GetImageCount(nil)", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("OrvoCameraAlbum().GetImageCount(Vector3())", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("OrvoCameraAlbum(1)", "No matching function for overloaded 'new_OrvoCameraAlbum'"));
}

}  // namespace
}  // namespace cameraalbumscript
