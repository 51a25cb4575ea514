// "io_svc" as page scripts use it: overloads, immutable members, the loaders' images and completions, the file
// operations on a device root.

#include "IoScriptFixture.h"

#include "AsyncImageLoader.h"

#include "kit/DebugOutputCapture.h"

#include "platform/FileAttributes.h"

#include <sys/stat.h>

namespace ioscript {
namespace {

using Parvel::IO::AsyncImageLoader;

// Drives the Lua module "io_svc" by running small chunks and comparing the text that Run or Eval
// gives back. Loads complete later, so a script listener stores its arguments in globals, and the
// test pumps until an expression over those globals shows that the completion came. The globals
// last for one test, as each has its own Lua state. Other tests follow reference counts from the
// C++ side or check file operations against the host's files.
class IoScriptTest : public IoScriptFixture {};

// The quote before the class name keeps the two texts apart: without it, the second would still
// contain "AsyncImageLoader_BeginLoadFile" and a search could accept the wrong class.
constexpr char kAsyncOverload[] = "No matching function for overloaded 'AsyncImageLoader_BeginLoadFile'";
constexpr char kMusicOverload[] = "No matching function for overloaded 'MusicAsyncImageLoader_BeginLoadFile'";

TEST_F(IoScriptTest, BeginLoadFileChoosesItsOverloadByCountAndKind) {
    struct Case {
        const char* arguments;  // after the object
        const char* result;     // "true", or the start of the error text
    };
    // Accepted calls have a path and then up to two booleans. The rows marked "overload" break one
    // rule each: no argument, a number or nil where a boolean belongs, a table as path, or one
    // argument too many. The backslashes are halved twice, by C++ and by Lua, so four here are one
    // in the path.
    const Case cases[] = {
        {"'\\\\a.png'", "true"},
        {"42", "true"},  // a number is a path too
        {"'\\\\a.png', true", "true"},
        {"'\\\\a.png', false, true", "true"},
        {"", "overload"},
        {"'\\\\a.png', 1", "overload"},
        {"'\\\\a.png', true, 1", "overload"},
        {"'\\\\a.png', nil", "overload"},
        {"{}, true", "overload"},
        {"'\\\\a.png', true, true, true", "overload"},
    };
    for (const char* className : {"AsyncImageLoader", "MusicAsyncImageLoader"}) {
        const std::string overload = std::string(className)[0] == 'M' ? kMusicOverload : kAsyncOverload;
        for (const Case& c : cases) {
            const std::string call = std::string(className) + "():BeginLoadFile(" + c.arguments + ")";
            const std::string result = Eval(call);
            if (std::string(c.result) == "overload") {
                // Searched for and not compared whole, since Eval puts "error: " before the
                // message.
                EXPECT_NE(result.find(overload), std::string::npos) << call << " -> " << result;
            } else {
                EXPECT_EQ(result, c.result) << call;
            }
        }
        // The object: nil passes the overload check and fails as argument 1; another class fails the check.
        EXPECT_NE(Eval(std::string(className) + "().BeginLoadFile(nil, 'x')").find("Invalid argument 1"),
                  std::string::npos);
        EXPECT_NE(Eval(std::string(className) + "().BeginLoadFile(FileOperation(), 'x')").find(overload),
                  std::string::npos);
    }
    // The condition holds from the start, so no particular result of the loads begun above is
    // waited for.
    PumpUntil([] { return true; });
}

TEST_F(IoScriptTest, CompletionEventImageAndTextureCoordsAreImmutable) {
    for (const char* assignment :
         {"AsyncImageLoader().OnComplete = 1", "AsyncImageLoader().Image = 1", "AsyncImageLoader().TextureCoords = 1",
          "MusicAsyncImageLoader().OnComplete = 1", "MusicAsyncImageLoader().Image = 1",
          "MusicAsyncImageLoader().TextureCoords = 1", "AsyncImageFactoryLoader().OnComplete = 1"}) {
        // Run returns "" for a chunk that succeeds, so an assignment that went through would fail
        // here too.
        EXPECT_NE(Run(assignment).find("This variable is immutable"), std::string::npos) << assignment;
    }
    // The literals join into one chunk, and the blank at the start of each keeps the statements
    // apart. A failing assert comes back as the error text, so the one comparison with "" covers
    // them all.
    EXPECT_EQ(Run("local l = AsyncImageLoader() l.UseImagingFactory = true assert(l:GetUseImagingFactory())"
                  " l.Priority = TaskPriority_Idle assert(l.Priority == 7)"
                  " local f = AsyncImageFactoryLoader() assert(f.Quality == 100) f.Quality = 50 assert(f:GetQuality() == 50)"
                  " assert(TaskPriority_TimeCritical == 0 and EncoderType_PNG == 4)"
                  " assert(not l:IsRunning()) l:Cancel()"
                  " local r = l.TextureCoords assert(r.width == 0 and r.height == 0)"),
              "");
}

TEST_F(IoScriptTest, TheLoaderHandsScriptsItsPictureAndItselfAsItsOwnClass) {
    iotest::WritePicture(u"\\p.png", 300, 200, ondrel::Image::PNG);
    // The listener keeps both arguments in the global `done`, which is cleared first so that the
    // wait below cannot end before the listener has run.
    ASSERT_EQ(Run("done = nil "
                  "loader = AsyncImageLoader() "
                  "loader.OnComplete:connect(function(task, result) done = {task = task, result = result} end) "
                  "assert(loader:BeginLoadFile('\\\\p.png', false, true))"),
              "");
    PumpUntil([&] { return Eval("done ~= nil") == "true"; });
    EXPECT_EQ(Eval("done.result"), "1");
    EXPECT_EQ(Eval("swig_type(done.task)"), "Parvel::IO::AsyncImageLoader *");
    // The listener's task and the script's loader may be separate Lua handles, so the objects
    // behind them are compared.
    EXPECT_EQ(Eval("swig_equals(done.task, loader)"), "true");
    // The 300 by 200 picture sits in an image whose sides are powers of two: 300 goes up to 512
    // and 200 to 256. The texture coordinates checked next are the share of each side that the
    // picture fills.
    EXPECT_EQ(Eval("loader.Image.Width .. 'x' .. loader:GetImage().Height"), "512x256");
    // 300/512 and 200/256 in 16.16 (38400 and 51200), as the shortest decimals that read back as them.
    EXPECT_EQ(Eval("loader.TextureCoords.width .. ' ' .. loader.TextureCoords.height"), "0.58594 0.78125");
    // The task given to the listener is a reference of its own: it outlives the script's loader.
    ASSERT_EQ(Run("loader = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(Eval("done.task:IsRunning()"), "false");
}

TEST_F(IoScriptTest, AnImageKeepsItsLoaderAlive) {
    boost::intrusive_ptr<AsyncImageLoader> loader(new AsyncImageLoader);
    tarnwell::PushCountedObject(L(), loader.get(), static_cast<swig_type_info*>(AsyncImageLoader::s_pvSwigType));
    lua_setglobal(L(), "loader");
    // One count is the intrusive_ptr's and one belongs to the handle just pushed to Lua.
    ASSERT_EQ(loader->GetReferenceCount(), 2);
    // The image is taken before the loader's global is cleared, so its handle exists when the
    // loader's own becomes garbage.
    ASSERT_EQ(Run("image = loader.Image loader = nil"), "");
    // Handles give up their counts when Lua collects them, so the count means nothing until a
    // collection has run.
    Collect();
    EXPECT_EQ(loader->GetReferenceCount(), 2);  // the image's handle holds it
    // No load was begun, so the image is there but has no width.
    EXPECT_EQ(Eval("image.Width"), "0");
    ASSERT_EQ(Run("image = nil"), "");
    Collect();
    // With the image's handle collected, just the test's own intrusive_ptr is left.
    EXPECT_EQ(loader->GetReferenceCount(), 1);
}

TEST_F(IoScriptTest, AMusicLoadReportsFailureWithZero) {
    // BeginLoadFile returns true even for a missing file; the failure shows up in the completion's
    // result, 0 here against 1 for the picture that loaded.
    ASSERT_EQ(Run("result = nil music = MusicAsyncImageLoader() "
                  "music.OnComplete:connect(function(task, r) result = r kept = task end) "
                  "assert(music:BeginLoadFile('\\\\missing.png'))"),
              "");
    // Eval returns text, so this waits for anything but "nil"; a result of 0 ends the wait as
    // well.
    PumpUntil([&] { return Eval("result") != "nil"; });
    EXPECT_EQ(Eval("result"), "0");
    EXPECT_EQ(Eval("swig_type(kept)"), "Parvel::IO::MusicAsyncImageLoader *");
}

TEST_F(IoScriptTest, FileOperationOnADeviceRoot) {
    MakeHostFile("ro.txt", "x");
    ASSERT_EQ(platform::SetFileAttributes(u"\\ro.txt", platform::FILE_ATTRIBUTE_READONLY), platform::FileError::None);
    MakeHostFile("from.txt", "new");
    MakeHostFile("to.txt", "old");
    MakeHostFile("kept.txt", "kept");
    // 40000 is above 32767, so a size squeezed into a signed 16-bit number would not pass.
    MakeHostFile("big.bin", std::string(40000, 'b'));
    MakeHostFolder("empty");
    // One file inside makes the folder non-empty, which is what DelDir must refuse below.
    MakeHostFile("full/one.txt");
    // Has to exist before the calls run, or the lines checked at the end would not be in it.
    const testkit::DebugOutputCapture output;
    struct Case {
        const char* call;
        const char* result;
    };
    // The rows run in order on the same files, and some check the one before: a read-only file is
    // deleted and then not found, and a moved file is gone from its old path. FindFile accepts a
    // folder too, and a missing file has size -1.
    const Case cases[] = {
        {"f:DelFile('\\\\ro.txt')", "true"},
        {"f:FindFile('\\\\ro.txt')", "false"},
        {"f:Move('\\\\from.txt', '\\\\to.txt')", "true"},
        {"f:FindFile('\\\\from.txt')", "false"},
        {"f:Move('\\\\missing.txt', '\\\\kept.txt')", "false"},
        {"f:FindFile('\\\\kept.txt')", "true"},
        {"f:FindFile('\\\\nofolder\\\\x.txt')", "false"},
        {"f:FindFile('\\\\empty')", "true"},
        {"f:FileSize('\\\\big.bin')", "40000"},
        {"f:FileSize('\\\\missing.bin')", "-1"},
        {"f:DelDir('\\\\full')", "false"},
        {"f:DelDir('\\\\empty')", "true"},
        {"f:DelFile('\\\\missing.txt')", "false"},
    };
    ASSERT_EQ(Run("f = FileOperation()"), "");
    for (const Case& c : cases) EXPECT_EQ(Eval(c.call), c.result) << c.call;
    // Shows that Move replaced the existing target's content; its return value alone would not
    // tell.
    EXPECT_EQ(HostContent("to.txt"), "new");
    EXPECT_EQ(HostContent("kept.txt"), "kept");
    EXPECT_NE(output.utf8().find("File Size: 40000\r\n"), std::string::npos);
    EXPECT_NE(output.utf8().find("file handle is invalid NULL \r\n"), std::string::npos);
}

}  // namespace
}  // namespace ioscript
