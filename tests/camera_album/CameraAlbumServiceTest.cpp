// The camera album service: the modes of Init with the programs' windows there or not, the watched values and
// OnDBUpdate, the item queries and their neutral answers, thumbnails that drop undecodable items, the camera
// setting, time and random numbers, launches, and what destruction does.

#include "AlbumFixture.h"

#include "OrvoCameraAlbum.h"

#include "library/MusicRandom.h"
#include "platform/AlbumPrograms.h"
#include "platform/ForeignWindow.h"
#include "platform/Launch.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "platform/VideoThumbnail.h"
#include "platform/Window.h"
#include "platform/WallClock.h"
#include "tarnwell/ThreadDispatcher.h"

#include <memory>

namespace albumtest {
namespace {

using Parvel::Services::CameraAlbum::OrvoCameraAlbum;
using platform::launch_simulation::Launch;
namespace album = platform::album_simulation;

// Receives OnDBUpdate and keeps the arguments in order, so tests can check both how often it fired
// and with what.
struct Updates {
    void Fired(std::int32_t argument) { arguments.push_back(argument); }
    std::vector<std::int32_t> arguments;
};

// Runs a real service against simulated registry, windows and launches. Updates travel in two
// steps: a registry write leads to a notification, which posts work to the dispatcher, and nothing
// reaches the service's handlers until a test processes that queue. The member order matters too:
// service is declared last, so it would be destroyed before the updates object it is connected to.
class CameraAlbumServiceTest : public AlbumFixture {
protected:
    CameraAlbumServiceTest() {
        // Registered before a service exists, so that updates posted from registry notifications
        // have a queue to go to.
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
        platform::launch_simulation::ClearLaunches();
        // The sizes differ so that the actual width reported later tells which picture was loaded.
        // bad.jpg has a picture's name but cannot be decoded.
        WriteHostFile("Pictures/a.jpg", MakePicture(160, 120));
        WriteHostFile("Pictures/c.jpg", MakePicture(300, 100));
        MakeFile("bad.jpg", "not a picture");
        MakeFile("v.3gp", "video");
    }
    ~CameraAlbumServiceTest() override {
        // The service goes first, while its dispatcher is still registered. Waiting next lets
        // notifications already under way finish before the dispatcher is unregistered and then
        // destroyed with the members.
        service.reset();
        platform::WaitForRegistryNotifications();
        CThreadDispatcher::UnregisterMainDispatcher();
        platform::video_thumbnail_simulation::InstallFactory(nullptr);
    }

    OrvoCameraAlbum& Make() {
        // When a service already exists, the new one is constructed before the assignment destroys
        // the old one. Tests that must not have two alive reset the pointer first.
        service = std::make_unique<OrvoCameraAlbum>();
        service->OnDBUpdate.Connect(&updates, &Updates::Fired);
        return *service;
    }
    // Lets the broker deliver the changes and the UI thread run what they posted, and the windows of this
    // thread take their messages.
    void Settle() {
        // The order matters: notifications must arrive before the queue is run, because they fill
        // it, and window messages are pumped last so that those sent by the updates are delivered
        // too.
        platform::WaitForRegistryNotifications();
        dispatcher.ProcessAll();
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&message);
    }
    static void Change(const char16_t* value) {
        // The counter outlives a single test and grows with each call, so a write does not repeat
        // the value before it.
        static platform::DWORD counter = 0;
        platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, album::kAlbumKey, value, ++counter);
    }
    // The number of OnDBUpdate events that one change of each value brings.
    std::pair<std::size_t, std::size_t> EventsPerChange() {
        // Drains what Init or earlier writes left behind, so the counts start from zero.
        Settle();
        updates.arguments.clear();
        Change(u"tickcount");
        Settle();
        const std::size_t tickcount = updates.arguments.size();
        Change(u"as_update");
        Settle();
        // The second count is the growth since the first: one event after "as_update" and none
        // before gives {0, 1}.
        return {tickcount, updates.arguments.size() - tickcount};
    }

    CThreadDispatcher dispatcher;
    Updates updates;
    std::unique_ptr<OrvoCameraAlbum> service;
};

TEST_F(CameraAlbumServiceTest, InitModes) {
    const Launch viewer{u"ShellExecuteEx", album::kViewerImage, u"-mode:gizmo -show:mini", 0, false};
    const Launch indexer{u"ShellExecuteEx", album::kIndexerImage, u"", 0, false};
    struct Case {
        std::uint32_t mode;
        const char16_t* windowClass;  // a window of this class exists before Init
        bool result;
        std::vector<Launch> launches;
        std::pair<std::size_t, std::size_t> events;  // per change of "tickcount" and of "as_update"
    };
    // Modes 0 and 1 watch "tickcount" and mode 2 watches "as_update". Mode 1 starts the viewer and
    // mode 2 the indexer, unless a window of that program's class is already there. Mode 3 returns
    // false, launches nothing and watches nothing, yet still loads the list.
    const Case cases[] = {
        {0, nullptr, true, {}, {1, 0}},
        {0, album::kViewerClass, true, {}, {1, 0}},
        {1, nullptr, true, {viewer}, {1, 0}},
        {1, album::kViewerClass, true, {}, {1, 0}},
        {2, nullptr, true, {indexer}, {0, 1}},
        {2, album::kIndexerClass, true, {}, {0, 1}},
        {3, nullptr, false, {}, {0, 0}},
        {3, album::kIndexerClass, false, {}, {0, 0}},
    };
    WriteList("\\Pictures\\a.jpg\n");
    for (const Case& c : cases) {
        std::unique_ptr<platform::ForeignWindow> window;
        if (c.windowClass != nullptr) {
            window = std::make_unique<platform::ForeignWindow>(c.windowClass, u"", nullptr, u"\\windows\\x.exe");
        }
        platform::launch_simulation::ClearLaunches();
        OrvoCameraAlbum& album = Make();
        EXPECT_EQ(album.Init(c.mode), c.result) << c.mode;
        EXPECT_EQ(album.GetImageCount(), 1) << "the list is reloaded in every mode";
        EXPECT_EQ(platform::launch_simulation::Launches(), c.launches) << c.mode;
        EXPECT_EQ(EventsPerChange(), c.events) << c.mode;
        // Destroyed while the case's window still exists, and before the next case makes its own
        // service and counts events.
        service.reset();
    }
}

TEST_F(CameraAlbumServiceTest, TheViewerStartsOnceInItsSmallForm) {
    // Must exist before Init, since it is what reacts to the launch by opening the viewer's
    // window.
    album::AlbumViewer viewer;
    Make().Init(1);
    ASSERT_TRUE(viewer.started());
    EXPECT_EQ(viewer.commandLine(), u"-mode:gizmo -show:mini");
    // A separate service, not made through Make, so the first one stays alive and both look for
    // the same viewer window.
    OrvoCameraAlbum second;
    second.Init(1);
    EXPECT_EQ(platform::launch_simulation::Launches().size(), 1u) << "its window is there now";
    service.reset();
    Settle();
    EXPECT_TRUE(platform::IsWindow(viewer.window()->hwnd())) << "the service never closes the viewer";
}

TEST_F(CameraAlbumServiceTest, EveryInitAddsAWatch) {
    WriteList("\\Pictures\\a.jpg\n");
    OrvoCameraAlbum& album = Make();
    album.Init(0);
    album.Init(0);
    // Watches add up and a second Init does not replace the first: one "tickcount" change fires
    // the event twice, with argument 1 both times.
    EXPECT_EQ(EventsPerChange(), std::make_pair(std::size_t{2}, std::size_t{0}));
    EXPECT_EQ(updates.arguments, (std::vector<std::int32_t>{1, 1}));
}

TEST_F(CameraAlbumServiceTest, TheIndexerUpdatesTheList) {
    // The indexer is given the folder to cover and the text of its first list, which it writes
    // once it has been started.
    album::AlbumIndexer indexer({u"\\Pictures", u"\\Pictures\\a.jpg:1:2:first\r\n"});
    OrvoCameraAlbum& album = Make();
    ASSERT_TRUE(album.Init(2));
    ASSERT_TRUE(indexer.started());
    Settle();
    // Forgets whatever starting the indexer brought, so that the single event expected below
    // belongs to Update.
    updates.arguments.clear();
    EXPECT_EQ(album.GetImageCount(), 0) << "the indexer writes its first list after the reload, unwatched";
    // This second list is written while the service is watching. One event with argument 1
    // follows, and the count of 3 shows that the update reloaded the list.
    ASSERT_TRUE(indexer.Update(u"\\Pictures\\a.jpg\r\n\\Pictures\\c.jpg\r\n\\Pictures\\v.3gp\r\n"));
    Settle();
    EXPECT_EQ(updates.arguments, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(album.GetImageCount(), 3);
    EXPECT_NE(Log().find("Album Gizmo: Parvel::Services::CameraAlbum::OrvoCameraAlbum::MainThreadDBUpdate\n"),
              std::string::npos);

    // Destroying a service of mode 2 closes the indexer.
    service.reset();
    // The request to close reaches the indexer as a window message, so it takes effect when Settle
    // pumps messages.
    Settle();
    EXPECT_TRUE(indexer.closed());
    EXPECT_NE(Log().find("Album Gizmo: Close Pictrove.\n"), std::string::npos);
}

TEST_F(CameraAlbumServiceTest, DestructionClosesOnlyTheIndexerOfMode2) {
    for (const std::uint32_t mode : {0u, 1u, 2u}) {
        // The window is there before Init, so mode 2 launches nothing and yet closes an indexer it
        // did not start itself.
        platform::ForeignWindow indexer(album::kIndexerClass, u"", nullptr, u"\\windows\\Pictrove.exe");
        Make().Init(mode);
        service.reset();
        Settle();
        // Mode 2 sends message 1126 once with both parameters zero; modes 0 and 1 must leave the
        // window without it.
        const auto expected = mode == 2 ? std::vector<platform::ForeignWindow::Message>{{1126, 0, 0}}
                                        : std::vector<platform::ForeignWindow::Message>{};
        EXPECT_EQ(indexer.Messages(1126), expected) << mode;
    }
}

TEST_F(CameraAlbumServiceTest, AChangeJustBeforeDestructionRunsNothing) {
    WriteList("\\Pictures\\a.jpg\n");
    Make().Init(0);
    Change(u"tickcount");
    platform::WaitForRegistryNotifications();  // the update is posted, not yet run
    // The service dies between the posting and the running of its update. Processing the queue
    // afterwards must neither reach the destroyed object nor fire the event.
    service.reset();
    dispatcher.ProcessAll();
    EXPECT_TRUE(updates.arguments.empty());
}

TEST_F(CameraAlbumServiceTest, ItemQueries) {
    // A list line is path:number:number:text. Integer properties 0 and 1 return the two numbers
    // and string property 2 the text, so item 1 answers 5, 6 and "text v".
    WriteList("\\Pictures\\a.jpg:3:4:text a\n\\Pictures\\v.3gp:5:6:text v\n");
    OrvoCameraAlbum& album = Make();
    // Mode 3 loads the list without watches or launches, which is enough for queries.
    album.Init(3);
    ClearLog();
    EXPECT_EQ(album.GetImageCount(), 2);
    EXPECT_EQ(album.GetImageFilePath(1), Bstrlib::BString(u"\\Pictures\\v.3gp"));
    EXPECT_EQ(album.GetImageFileType(0), 0);
    EXPECT_EQ(album.GetImageFileType(1), 1);
    EXPECT_FALSE(album.IsItemPlayable(0));
    EXPECT_TRUE(album.IsItemPlayable(1));
    EXPECT_EQ(album.GetItemPropertyAsString(2, 1), Bstrlib::BString(u"text v"));
    EXPECT_EQ(album.GetItemPropertyAsInt(0, 1), 5);
    EXPECT_EQ(album.GetItemPropertyAsInt(1, 1), 6);
    // Valid queries leave the log empty, so a line found there points to a refused one.
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(album.GetEnableSlideshow(), 1u);

    struct Case {
        const char* name;
        std::function<bool()> neutral;
        std::vector<std::string> errors;  // the "ERROR" lines, without their line numbers
    };
    // A failed property query logs two lines, first the property and then the item. "String
    // property 0" therefore shows 0 twice although item 0 exists, and "string of 9" shows the
    // valid property 2 before the bad item 9. IsItemPlayable answers false without logging.
    const Case cases[] = {
        {"path of 2", [&] { return album.GetImageFilePath(2) == Bstrlib::BString(); }, {"ERROR 2 CameraAlbum"}},
        {"type of -1", [&] { return album.GetImageFileType(-1) == -1; }, {"ERROR -1 CameraAlbum"}},
        {"playable 7", [&] { return !album.IsItemPlayable(7); }, {}},
        {"string property 0", [&] { return album.GetItemPropertyAsString(0, 0) == Bstrlib::BString(); },
         {"ERROR 0 CameraAlbum", "ERROR 0 CameraAlbum"}},
        {"string of 9", [&] { return album.GetItemPropertyAsString(2, 9) == Bstrlib::BString(); },
         {"ERROR 2 CameraAlbum", "ERROR 9 CameraAlbum"}},
        {"int property 2", [&] { return album.GetItemPropertyAsInt(2, 0) == 0; },
         {"ERROR 2 CameraAlbum", "ERROR 0 CameraAlbum"}},
        {"int of -3", [&] { return album.GetItemPropertyAsInt(1, -3) == 0; },
         {"ERROR 1 CameraAlbum", "ERROR -3 CameraAlbum"}},
    };
    for (const Case& c : cases) {
        ClearLog();
        EXPECT_TRUE(c.neutral()) << c.name;
        std::vector<std::string> errors;
        const std::string log = Log();
        // Cuts out the text from "ERROR " to the end of its line, then drops the last word, the
        // source line number, so edits to the service do not break the comparison. Searching on
        // from at + 1 steps past the match just handled.
        for (std::size_t at = log.find("ERROR "); at != std::string::npos; at = log.find("ERROR ", at + 1)) {
            const std::string line = log.substr(at, log.find('\n', at) - at);
            errors.push_back(line.substr(0, line.rfind(' ')));
        }
        EXPECT_EQ(errors, c.errors) << c.name;
    }
}

TEST_F(CameraAlbumServiceTest, ThumbnailsDropUndecodableItems) {
    // The undecodable file stands once in the middle and once at the end, since dropping an item
    // with a successor and dropping the last one end differently.
    WriteList("\\Pictures\\a.jpg\n\\Pictures\\bad.jpg\n\\Pictures\\c.jpg\n\\Pictures\\bad.jpg\n");
    OrvoCameraAlbum& album = Make();
    album.Init(3);
    ondrel::Image* first = album.GetThumbnailImage(0);
    ASSERT_NE(first, nullptr);
    // The image's width is not the picture's: a 160 pixel wide picture sits in a 256 pixel wide
    // image, and the real size comes from GetActualWidth and GetActualHeight.
    EXPECT_EQ(first->GetWidth(), 256);
    EXPECT_EQ(album.GetActualWidth(), 160u);
    EXPECT_EQ(album.GetActualHeight(), 120u);

    // Item 1 cannot be decoded: the next item takes its place.
    ondrel::Image* second = album.GetThumbnailImage(1);
    EXPECT_EQ(second, first) << "one image for every thumbnail";
    EXPECT_EQ(second->GetHeight(), 128);
    EXPECT_EQ(album.GetActualWidth(), 300u);
    // Four items became three, a.jpg, c.jpg and the second bad.jpg, so c.jpg moved from index 2 to
    // 1. Callers must read the count again after asking for a thumbnail.
    EXPECT_EQ(album.GetImageCount(), 3);
    EXPECT_EQ(album.GetImageFilePath(1), Bstrlib::BString(u"\\Pictures\\c.jpg"));

    // The last item cannot be decoded either: it goes and the image stays empty.
    ondrel::Image* last = album.GetThumbnailImage(2);
    EXPECT_EQ(last->GetWidth(), 0);
    EXPECT_EQ(album.GetImageCount(), 2);
    // An index beyond the list gives an empty image of width 0 and not a null pointer, so the
    // result can be used without a check.
    EXPECT_EQ(album.GetThumbnailImage(5)->GetWidth(), 0);
}

TEST_F(CameraAlbumServiceTest, VideoThumbnailsAndLoads) {
    WriteList("\\Pictures\\v.3gp\n");
    // The simulated video thumbnail is read from a picture beside the video, named after it with
    // .thumb.png added.
    WriteHostFile("Pictures/v.3gp.thumb.png", MakePicture(64, 48, FIF_PNG));
    OrvoCameraAlbum& album = Make();
    album.Init(3);
    EXPECT_EQ(album.GetThumbnailImage(0)->GetWidth(), 256);
    // For a video item the actual size is 320 x 240, not the 64 x 48 of the thumbnail picture.
    EXPECT_EQ(album.GetActualWidth(), 320u);
    EXPECT_EQ(album.GetActualHeight(), 240u);
    EXPECT_EQ(album.LoadImageFromFile(Bstrlib::BString(u"\\Pictures\\c.jpg"))->GetWidth(), 256);
    EXPECT_EQ(album.GetActualWidth(), 300u);
    EXPECT_EQ(album.GetVideoThumbnail(Bstrlib::BString(u"\\Pictures\\v.3gp"))->GetHeight(), 256);
    // Still the 300 of c.jpg, loaded just before: GetVideoThumbnail fills the image but does not
    // touch the stored size.
    EXPECT_EQ(album.GetActualWidth(), 300u) << "a video thumbnail leaves the actual size";
    EXPECT_EQ(album.LoadImageFromFile(Bstrlib::BString(u"\\Pictures\\bad.jpg"))->GetWidth(), 0);
    // a.jpg has no thumbnail picture beside it, so the image comes back empty.
    EXPECT_EQ(album.GetVideoThumbnail(Bstrlib::BString(u"\\Pictures\\a.jpg"))->GetWidth(), 0);
}

TEST_F(CameraAlbumServiceTest, CameraSetting) {
    OrvoCameraAlbum& album = Make();
    EXPECT_TRUE(album.IsCameraEnabled()) << "missing";
    const std::u16string key = u"\\Drivers\\BuiltIn\\Camera";
    // Of the values tried, a DWORD of 0 is what disables the camera; a missing value, 2 and the
    // string "0" leave it enabled.
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, key, u"SensorType", platform::DWORD{0});
    EXPECT_FALSE(album.IsCameraEnabled());
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, key, u"SensorType", platform::DWORD{2});
    EXPECT_TRUE(album.IsCameraEnabled());
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, key, u"SensorType", u"0");
    EXPECT_TRUE(album.IsCameraEnabled()) << "a value that is no DWORD reads as the default";
    EXPECT_EQ(album.EnableScaladoCodec(), 1);
    EXPECT_FALSE(album.IsDBExists());
    // Writes a list holding nothing but its byte-order mark, so IsDBExists reports the file and
    // not whether it has items.
    WriteList("");
    EXPECT_TRUE(album.IsDBExists());
}

TEST_F(CameraAlbumServiceTest, TimeAndRandomNumbers) {
    OrvoCameraAlbum& album = Make();
    // 70000 is more than 65535, the most 16 bits can hold, so a truncated count would show up as
    // 4464.
    clock.AdvanceMilliseconds(70000);
    EXPECT_EQ(album.GetTickCount(), 70000u) << "not wrapped at 16 bits";
    album.StartTickCount();
    clock.AdvanceMilliseconds(40000);
    // Counted from StartTickCount at 70000, so the answer is 40000 and not the clock's 110000.
    EXPECT_EQ(album.TickCountDelta(), 40000u);

    // A fixed seed makes the 50 rounds repeatable.
    Parvel::database::SeedMusicRandom(7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(album.GetRandom(5, 5), 5);
        EXPECT_EQ(album.GetRandom(9, 2), 9) << "an empty range answers low";
        const std::int32_t value = album.GetRandom(-3, 4);
        EXPECT_TRUE(value >= -3 && value <= 4) << value;
        // High minus low is 2^32 - 1 here, too large for a signed 32-bit integer. The random part
        // adds at most 0x7FFF, so the result stays within 32767 of the low end.
        const std::int32_t any = album.GetRandom(INT32_MIN, INT32_MAX);
        EXPECT_LE(any, INT32_MIN + 0x7FFF) << "the whole range, counted without overflow";
    }
}

TEST_F(CameraAlbumServiceTest, CreateProcessGoesThroughTheLaunchStandIn) {
    OrvoCameraAlbum& album = Make();
    album.CreateProcess(Bstrlib::BString(u"\\windows\\camera.exe"), Bstrlib::BString(u"-a \"b c\""));
    // The arguments must arrive unchanged, with the inner quotes and the space between them.
    EXPECT_EQ(platform::launch_simulation::Launches(),
              (std::vector<Launch>{{u"CreateProcess", u"\\windows\\camera.exe", u"-a \"b c\"", 16, false}}));
    EXPECT_NE(Log().find("Album Gizmo: Parvel::Services::CameraAlbum::OrvoCameraAlbum::CreateProcessW("
                         "\\windows\\camera.exe,-a \"b c\")\n"),
              std::string::npos)
        << Log();
}

TEST_F(CameraAlbumServiceTest, AlbumLogLines) {
    // Whole days plus 7 hours, 5 minutes and 9 seconds; the log prefix shows the time of day
    // alone, so the day count does not appear in it. The time is set before Make because the
    // constructor writes the line being checked.
    platform::wall_clock_simulation::SetNow(platform::UInt64ToFileTime(
        (150463ull * 86400 + 3600ull * 7 + 60ull * 5 + 9ull) * platform::kFileTimeUnitsPerSecond));
    Make();
    platform::wall_clock_simulation::SetNow(std::nullopt);
    const std::string log = Log();
    EXPECT_NE(log.find(" Album Gizmo: Parvel::Services::CameraAlbum::OrvoCameraAlbum::OrvoCameraAlbum\n"),
              std::string::npos)
        << log;
    // Nine characters are the eight of the time and the space after it.
    EXPECT_EQ(log.substr(0, 9), "07:05:09 ") << log;
    ClearLog();
    service->GetImageFilePath(0);
    ClearLog();
    // A path of 300 characters makes the line too long to format, and the raw format string is
    // logged in its place.
    service->CreateProcess(Bstrlib::BString(std::u16string(300, u'x').c_str()), Bstrlib::BString(u""));
    EXPECT_NE(Log().find("Album Gizmo: %s(%s,%s)\n"), std::string::npos) << "too long: the format instead";
}

}  // namespace
}  // namespace albumtest
