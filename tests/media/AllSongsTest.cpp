// The all-songs list (view 1 through the music database): every song of every storage once, by title in the
// order of the 16-bit units, whatever the titles share; a list keeps what it read while the next query sees the
// library as it is then.

#include "SongTablesFixture.h"

#include "library/MusicDatabase.h"
#include "songs/ContinuousBuffer.h"
#include "songs/RecordOrder.h"

#include <algorithm>
#include <map>
#include <set>

namespace media_test {
namespace {

using Parvel::database::MusicDatabase;
using Parvel::database::MusicInfo;
using Parvel::database::QueryResultPtr;

std::u16string Number(int value) {
    std::u16string text;
    for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}

std::u16string TextOf(const Bstrlib::BString& text) { return std::u16string(Bstrlib::View(text)); }

// Path and title of each song of a result, in result order.
std::vector<std::pair<std::u16string, std::u16string>> PathsAndTitles(const QueryResultPtr<MusicInfo>& list) {
    std::vector<std::pair<std::u16string, std::u16string>> songs;
    for (std::uint32_t i = 0; i < list->GetCount(); ++i) {
        songs.emplace_back(TextOf(list->GetItem(i)->FilePath), TextOf(list->GetItem(i)->Title));
    }
    return songs;
}

class AllSongsTest : public SongTablesTest {
protected:
    void TearDown() override {
        database_.reset();
        SongTablesTest::TearDown();
    }
    MusicDatabase& database() {
        if (!database_) database_.emplace(tables());
        return *database_;
    }

    std::optional<MusicDatabase> database_;
};

// A library of three storages whose titles repeat, share a prefix longer than the units a sort key packs, and
// differ only in case or only past that prefix: Select(1) gives each song once, in the order of a plain sort
// of the titles, with equal titles in the order they were read (device first, then the cards in list order).
TEST_F(AllSongsTest, EverySongOfALargeLibraryComesOnceByTitle) {
    setCards(u"SD;CF;");
    constexpr int kSongs = 6000;
    std::map<std::u16string, std::u16string> titleOfPath;
    {
        VolumeBuilder builder = build();
        const std::u16string storages[] = {u"device", u"SD", u"CF"};
        for (const std::u16string& storage : storages) builder.songTable(storage);
        for (int i = 0; i < kSongs; ++i) {
            // 1,500 distinct titles, each four times: spread over the storages, in no order within them.
            const int n = (i * 7919) % 1500;
            std::u16string title = n % 3 == 0   ? u"Symphony in the Key of " + Number(n)
                                   : n % 3 == 1 ? u"symphony in the key of " + Number(n)
                                                : Number(n);
            // The four songs of a title are on different storages.
            const std::u16string& storage = storages[(i + i / 1500) % 3];
            const std::u16string path = u"\\" + storage + u"\\" + Number(i) + u".mp3";
            titleOfPath[path] = title;
            builder.addSong(storage, Song(path, u"Album", title));
        }
    }
    ASSERT_TRUE(database().Select(1, nullptr));
    const auto songs = PathsAndTitles(database().GetCurMusicList());
    ASSERT_EQ(songs.size(), static_cast<std::size_t>(kSongs));

    std::set<std::u16string> seen;
    for (const auto& [path, title] : songs) {
        EXPECT_TRUE(seen.insert(path).second) << "twice: " << Utf8(path);
        EXPECT_EQ(title, titleOfPath[path]) << Utf8(path);
    }
    std::vector<std::u16string> titles, sorted;
    for (const auto& song : songs) titles.push_back(song.second);
    sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(titles, sorted);

    // Equal titles in read order: by storage, and within a storage in the order the songs were written.
    const auto readOrder = [](const std::u16string& path) {
        const int storage = path.compare(1, 6, u"device") == 0 ? 0 : path.compare(1, 2, u"SD") == 0 ? 1 : 2;
        const std::size_t number = path.rfind(u'\\') + 1;
        return std::make_pair(storage, std::stoi(Utf8(path.substr(number, path.size() - number - 4))));
    };
    for (std::size_t i = 1; i < songs.size(); ++i) {
        if (songs[i].second != songs[i - 1].second) continue;
        EXPECT_LT(readOrder(songs[i - 1].first), readOrder(songs[i].first)) << Utf8(songs[i].second);
    }
}

// Title order at its edges, read through the view from the volume: an absent title is the empty text and comes
// first with the empty ones; upper case comes before lower case (units, not letters); a prefix before its
// longer texts; texts that agree for more units than a key packs are told apart past them; units above the
// surrogates after them. Each case is read once as it is (a few songs) and once among many fillers.
TEST_F(AllSongsTest, TitleOrderEdges) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::u16string>> titles;  // in read order; none: no title property
        std::vector<std::u16string> expected;
    };
    const std::u16string longA = u"A title that goes on and on: part 10";
    const std::u16string longB = u"A title that goes on and on: part 2";
    const std::u16string longC = u"A title that goes on and on: part 1";
    const Case cases[] = {
        {"empty and absent first", {u"b", std::nullopt, u"", u"a"}, {u"", u"", u"a", u"b"}},
        {"case by units", {u"beta", u"Beta", u"alpha", u"BETA", u"Alpha"}, {u"Alpha", u"BETA", u"Beta", u"alpha", u"beta"}},
        {"a prefix first", {u"abc", u"ab", u"abcd", u"a", u"ab "}, {u"a", u"ab", u"ab ", u"abc", u"abcd"}},
        {"past the packed units", {longA, longB, longC}, {longC, longA, longB}},
        {"past the packed units, a prefix", {u"0123456789", u"01234567", u"012345678", u"0123456788"},
         {u"01234567", u"012345678", u"0123456788", u"0123456789"}},
        {"units above the surrogates", {u"\xFF21", u"\xD83C\xDFB5", u"z", u"\x00E9"},
         {u"z", u"\x00E9", u"\xD83C\xDFB5", u"\xFF21"}},
        {"every title equal", {u"Same", u"Same", u"Same"}, {u"Same", u"Same", u"Same"}},
    };
    // Fillers sort after every case's titles (they begin with the highest unit) and differ from each other in
    // their last units.
    constexpr int kFillers = 200;
    int built = 0;
    for (const Case& c : cases) {
        for (const bool withFillers : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withFillers ? ", among fillers" : ""));
            {
                VolumeBuilder builder = build();
                if (built++ == 0) {
                    builder.songTable(u"device");
                } else {
                    builder.clearTable(u"device");
                }
                for (std::size_t i = 0; i < c.titles.size(); ++i) {
                    builder.addSong(u"device", Song(u"\\case\\" + Number(static_cast<int>(i)), u"Album", c.titles[i]));
                }
                for (int i = 0; withFillers && i < kFillers; ++i) {
                    builder.addSong(u"device", Song(u"\\filler\\" + Number(i), u"Album", u"\xFFFF" + Number(kFillers - i)));
                }
            }
            ASSERT_TRUE(database().Select(1, nullptr));
            const auto songs = PathsAndTitles(database().GetCurMusicList());
            ASSERT_EQ(songs.size(), c.titles.size() + (withFillers ? kFillers : 0));
            std::vector<std::u16string> titles;
            std::vector<std::u16string> casePaths;
            for (std::size_t i = 0; i < c.expected.size(); ++i) {
                titles.push_back(songs[i].second);
                casePaths.push_back(songs[i].first);
            }
            EXPECT_EQ(titles, c.expected);
            // Equal titles keep their read order.
            for (std::size_t i = 1; i < titles.size(); ++i) {
                if (titles[i] == titles[i - 1]) {
                    EXPECT_LT(casePaths[i - 1], casePaths[i]);
                }
            }
            for (std::size_t i = c.expected.size() + 1; i < songs.size(); ++i) {
                EXPECT_LT(songs[i - 1].second, songs[i].second);
            }
        }
    }
}

// A list keeps the songs it read, made or not yet made, while the library changes; the next query reads the
// library as it is then, and a result still held keeps its own songs.
TEST_F(AllSongsTest, AListKeepsWhatItReadAndTheNextQuerySeesChanges) {
    {
        VolumeBuilder builder = build();
        builder.songTable(u"device");
        for (int i = 0; i < 100; ++i) builder.addSong(u"device", Song(u"\\" + Number(i), u"Album", u"Old " + Number(i)));
    }
    ASSERT_TRUE(database().Select(1, nullptr));
    const QueryResultPtr<MusicInfo> held = database().GetCurMusicList();
    const QueryResultPtr<MusicInfo> other = database().GetList(1, nullptr);
    ASSERT_EQ(held->GetCount(), 100u);
    EXPECT_EQ(TextOf(held->GetItem(0)->Title), u"Old 0");  // one song made before the change
    {
        VolumeBuilder builder = build();
        builder.clearTable(u"device");
        builder.addSong(u"device", Song(u"\\new", u"Album", u"New"));
    }
    // Songs not made yet come from what the list read, not from the library as it is now.
    EXPECT_EQ(TextOf(held->GetItem(99)->Title), u"Old 99");
    EXPECT_EQ(TextOf(other->GetItem(50)->Title), u"Old 54");

    ASSERT_TRUE(database().Select(1, nullptr));
    EXPECT_EQ(PathsAndTitles(database().GetCurMusicList()),
              (std::vector<std::pair<std::u16string, std::u16string>>{{u"\\new", u"New"}}));
    EXPECT_EQ(database().GetListCount(), 1u);
    ASSERT_EQ(held->GetCount(), 100u);
    EXPECT_EQ(TextOf(held->GetItem(1)->Title), u"Old 1");
    EXPECT_EQ(TextOf(held->GetItem(98)->FilePath), u"\\98");

    // Running again while nobody else holds the list reads afresh too.
    ASSERT_TRUE(database().Select(1, nullptr));
    ASSERT_TRUE(database().Select(1, nullptr));
    EXPECT_EQ(database().GetListCount(), 1u);
    EXPECT_EQ(TextOf(held->GetItem(99)->Title), u"Old 99");
}

// The sort on its own, below and above the size where it stops comparing and starts counting: the order of
// the units, equal texts in the order given.
TEST(TextOrder, SortByTextKeepsEqualTextsInTheirOrderAtEverySize) {
    const std::vector<std::vector<std::u16string>> wordSets = {
        {u"b", u"", u"B", u"ab", u"a", u"abcdefghij", u"abcdefghi", u"abcdefghik", u"\xFFFF", u"\xD800\xDC00", u"same"},
        // A shared prefix, then texts that agree past the eight units a key packs.
        {u"Title ", u"Title 1", u"Title 10", u"Title 12345678", u"Title 123456789", u"Title 123456780", u"Title 2"},
    };
    for (const std::vector<std::u16string>& words : wordSets) {
        for (const std::size_t size : {std::size_t{5}, std::size_t{63}, std::size_t{64}, std::size_t{1000}}) {
            std::vector<std::u16string> texts;
            for (std::size_t i = 0; i < size; ++i) texts.push_back(words[(i * 5) % words.size()]);
            std::vector<const char16_t*> slots;
            for (const std::u16string& text : texts) slots.push_back(text.c_str());
            ContinuousBuffer records;
            for (const char16_t*& slot : slots) records.appendData(&slot, ContinuousBuffer::kReadGrowth);
            SortByText(records, 0);

            std::vector<std::size_t> expected(size);
            for (std::size_t i = 0; i < size; ++i) expected[i] = i;
            std::stable_sort(expected.begin(), expected.end(),
                             [&](std::size_t a, std::size_t b) { return texts[a] < texts[b]; });
            std::vector<std::size_t> sorted;
            for (void* record : records) {
                sorted.push_back(static_cast<std::size_t>(static_cast<const char16_t**>(record) - slots.data()));
            }
            EXPECT_EQ(sorted, expected) << size;
        }
    }
}

}  // namespace
}  // namespace media_test
