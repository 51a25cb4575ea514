// The hotlist loader on a device root: a missing or refused file, each Load's own collection, and staleness
// told by the file's last-write time, which the tests set (no waiting for the clock).

#include "OperaFavoriteLoader.h"

#include "kit/TempDeviceRoot.h"

#include "platform/FileAttributes.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Parvel::Services::WebFavorites;

// Two entries without folders, so a count of 2 means everything was read and a maximum of 1
// visibly shortens the result.
const std::string kTwoFavorites =
    "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n"
    "#URL\n\tID=1\n\tNAME=One\n\tURL=http://one.example/\n\n"
    "#URL\n\tID=2\n\tNAME=Two\n\tURL=http://two.example/\n\n";

// File times count steps of 100 nanoseconds, so ten million of them make a second.
constexpr std::uint64_t kSecond = 10000000;

// GoogleTest builds a new fixture for each test, so loader_ always starts without a Load behind it
// and the device root without a hotlist.
class OperaFavoriteLoaderTest : public TempDeviceRoot {
protected:
    // Sets the hotlist's last-write time to `seconds` after a fixed moment in 2020, as a save by the browser
    // then would.
    static void SaveAt(std::uint64_t seconds) {
        // SaveAt(100) sets 132223104000000000 + 100 * 10000000 = 132223105000000000. Only the
        // order of the moments matters to the tests.
        const std::uint64_t base = 132223104000000000ULL;  // 2020-01-01
        ASSERT_EQ(platform::SetFileLastWriteTime(u"\\Application Data\\hotlist.adr",
                                                 platform::UInt64ToFileTime(base + seconds * kSecond)),
                  platform::FileError::None);
    }

    // Names by its host path the file that loader_ opens by its device path; the two spellings
    // must stay in step. A second call replaces the text.
    void WriteHotlist(const std::string& text) const { MakeHostFile("Application Data/hotlist.adr", text); }

    // Only the path is fixed here. The file is opened anew by each Load, so tests may write,
    // replace or delete it between calls.
    OperaFavoriteLoader loader_{Bstrlib::BString(u"\\Application Data\\hotlist.adr")};
};

TEST_F(OperaFavoriteLoaderTest, AMissingFileGivesNothingAndIsNeverStale) {
    EXPECT_EQ(loader_.Load(false, WebFavoriteLoader::kNoLimit), nullptr);
    EXPECT_FALSE(loader_.IsDataStaleSinceLoad());
    EXPECT_EQ(OperaFavoriteLoader(Bstrlib::BString()).Load(false, WebFavoriteLoader::kNoLimit), nullptr);
}

TEST_F(OperaFavoriteLoaderTest, EachLoadMakesItsOwnCollection) {
    WriteHotlist(kTwoFavorites);
    const WebFavoriteCollectionPtr first = loader_.Load(false, WebFavoriteLoader::kNoLimit);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCount(), 2u);
    // This count drops to 1 at the next Load, when the loader lets go of `first` and holds
    // `second` instead.
    EXPECT_EQ(first->GetReferenceCount(), 2) << "the caller's reference and the loader's";
    EXPECT_EQ(first->GetItem(1)->Url, u"http://two.example/");

    const WebFavoriteCollectionPtr second = loader_.Load(false, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetCount(), 1u);
    EXPECT_EQ(first->GetCount(), 2u) << "an earlier collection stays as it was";
    EXPECT_EQ(first->GetReferenceCount(), 1) << "the loader keeps only its last result";

    // The parser takes "utf8" but refuses "utf-8", so this file exists and opens, yet gives no
    // collection.
    WriteHotlist("Opera Hotlist version 2.0\nOptions: encoding=utf-8, version=3\n");
    EXPECT_EQ(loader_.Load(false, WebFavoriteLoader::kNoLimit), nullptr);
    EXPECT_EQ(second->GetReferenceCount(), 1) << "a failed Load drops the last result";
}

// Walks the file time around the loaded one: with 100 loaded, 99 is not stale and 101 is, so only
// a strictly later time counts. The second Load then takes 101 as the new mark.
TEST_F(OperaFavoriteLoaderTest, StaleOnlyAfterALaterSave) {
    WriteHotlist(kTwoFavorites);
    SaveAt(100);
    // With a file present and nothing loaded the answer is true, unlike the missing file above,
    // which is not stale even before a Load.
    EXPECT_TRUE(loader_.IsDataStaleSinceLoad()) << "before any Load";
    ASSERT_NE(loader_.Load(false, WebFavoriteLoader::kNoLimit), nullptr);
    EXPECT_FALSE(loader_.IsDataStaleSinceLoad()) << "right after Load";
    SaveAt(99);
    EXPECT_FALSE(loader_.IsDataStaleSinceLoad()) << "an older file";
    SaveAt(101);
    EXPECT_TRUE(loader_.IsDataStaleSinceLoad()) << "saved one second later";
    ASSERT_NE(loader_.Load(false, WebFavoriteLoader::kNoLimit), nullptr);
    EXPECT_FALSE(loader_.IsDataStaleSinceLoad());
    ASSERT_EQ(platform::DeleteFile(u"\\Application Data\\hotlist.adr"), platform::FileError::None);
    EXPECT_FALSE(loader_.IsDataStaleSinceLoad()) << "a file that cannot be opened";
}

// Keeping the time of a refused file means a caller that polls for staleness does not load the
// same bad file again until it is saved anew.
TEST_F(OperaFavoriteLoaderTest, ARefusedFileStillCountsAsLoaded) {
    WriteHotlist("Opera Hotlist version 2.0\nOptions: encoding=utf8, version=2\n");
    SaveAt(100);
    EXPECT_EQ(loader_.Load(false, WebFavoriteLoader::kNoLimit), nullptr);
    EXPECT_FALSE(loader_.IsDataStaleSinceLoad()) << "its time was taken before the header was read";
    SaveAt(200);
    EXPECT_TRUE(loader_.IsDataStaleSinceLoad());
}

}  // namespace
