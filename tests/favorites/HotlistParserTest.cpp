// The hotlist reader over our own hotlist texts: line ends, byte-order mark, the options line, folders with and
// without skipping, the maximum count, bad, unknown and address-less entries, empty values, UTF-8 names and
// addresses, and the identifiers' range; and a hotlist file as a browser keeps one.

#include "HotlistParser.h"
#include "WebFavoriteLoader.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Parvel::Services::WebFavorites;

// Stands in the maximum slot of every row that is not about the limit, so the count never cuts
// those lists short.
constexpr std::uint32_t kAll = WebFavoriteLoader::kNoLimit;

// What a test expects of one favourite, held as plain UTF-8 so that a whole list can be written as
// literals and compared with one ==. The id is a signed 32-bit number, which is why the rows on
// large IDs expect 2147483647, its highest value.
struct Favorite {
    std::int32_t id;
    std::string name;  // UTF-8
    std::string url;   // UTF-8
    bool operator==(const Favorite& other) const {
        return id == other.id && name == other.name && url == other.url;
    }
};
// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the same namespace as Favorite; without it a failed row would print the struct as raw bytes.
std::ostream& operator<<(std::ostream& out, const Favorite& favorite) {
    return out << "{" << favorite.id << ", \"" << favorite.name << "\", \"" << favorite.url << "\"}";
}

// The shortest beginning the parser accepts: header line, options line, empty line. Many rows make
// their variants by searching for exact pieces of this text, such as "encoding = utf8, version=3".
// If the spelling changes here, Replaced finds nothing and those rows quietly test the unchanged
// header.
const std::string kHead = "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n";

// A favourite entry as the browser writes one: a tab before each key, an empty line after.
std::string Entry(int id, const std::string& name, const std::string& url, const std::string& more = {}) {
    // `more` lands between the URL line and the closing empty line, so each key line in it must
    // bring its own tab and "\n". Entry(1, "", "u") gives "#URL\n\tID=1\n\tNAME=\n\tURL=u\n\n": an
    // empty value still writes its key.
    return "#URL\n\tID=" + std::to_string(id) + "\n\tNAME=" + name + "\n\tURL=" + url + "\n" + more + "\n";
}
// Only opens a folder. What follows is inside it until the caller appends kFolderEnd, so nesting
// is made by the order in which the strings are joined.
std::string Folder(int id, const std::string& name) { return "#FOLDER\n\tID=" + std::to_string(id) + "\n\tNAME=" + name + "\n\n"; }
const std::string kFolderEnd = "-\n\n";

// The favourite expected from reading E(id). The two build name and address by the same formula
// and must be changed together.
Favorite F(int id) { return {id, "Site " + std::to_string(id), "http://site" + std::to_string(id) + ".example/"}; }
std::string E(int id) { return Entry(id, "Site " + std::to_string(id), "http://site" + std::to_string(id) + ".example/"); }

// Replaces every occurrence, and returns the text as it was if there is none. The search goes on
// behind the inserted text, not at its start: when "\n" becomes "\r\n", the new text contains the
// old one, and starting again at `at` would find the same "\n" forever. `from` must not be empty,
// since an empty string is found at every place and the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// One row of the table: a hotlist text, the two settings it is parsed with, and the outcome.
struct Case {
    const char* what;
    // A std::string knows its length, so a row can carry a zero byte in the middle with more
    // entries behind it. Such a byte is added as std::string(1, '\0'), because a "\0" literal
    // would append nothing.
    std::string text;
    bool skip;
    std::uint32_t max;
    // An empty list is not the same as nullopt: it stands for a file whose header is accepted but
    // which yields no favourites, and the parser must then return a collection with count 0
    // instead of null.
    std::optional<std::vector<Favorite>> expected;  // nullopt: refused
};

// Builds the whole table anew for each call. Rows that need a damaged or unusual text derive it
// from the few well-formed ones below, so each differs from a text known to parse in just the
// point it names.
std::vector<Case> Cases() {
    using List = std::vector<Favorite>;
    const std::string two = kHead + E(1) + E(2);
    const std::string five = kHead + E(1) + E(2) + E(3) + E(4) + E(5);
    // Favourites 1 and 2 lie inside the folder and 3 after it, so reading through gives three and
    // skipping gives only the last.
    const std::string folder = kHead + Folder(10, "Folder") + E(1) + E(2) + kFolderEnd + E(3);
    // Entry order is Outer, 1, Inner, 2, "-", 3, "-", 4. With skipping on, the first "-" comes
    // after 2, so 3 is read although it still belongs to Outer, and the second "-" is met with no
    // skip under way.
    const std::string nested =
        kHead + Folder(10, "Outer") + E(1) + Folder(11, "Inner") + E(2) + kFolderEnd + E(3) + kFolderEnd + E(4);
    // Where a faulty entry is followed by E(3), the outcome tells two behaviours apart: F(1), F(3)
    // means the entry was passed over, F(1) alone means reading stopped there, keeping what came
    // before. The number rows sit on both sides of a border: an ID of 2147483647 is exact,
    // 2147483648 is held at 2147483647, 20 digits are still held there, and 21 digits are no
    // longer taken as a number and end the list. The CREATED row uses 21 digits for the same
    // reason.
    return {
        {"LF line ends", two, false, kAll, List{F(1), F(2)}},
        {"CR LF line ends", Replaced(two, "\n", "\r\n"), false, kAll, List{F(1), F(2)}},
        {"CR line ends", Replaced(two, "\n", "\r"), false, kAll, List{F(1), F(2)}},
        // Line ends are looked up ahead and the places kept: LF lines before a CR one, CR LF lines after it.
        {"line ends mixed between favourites",
         kHead + E(1) + Replaced(E(2), "\n", "\r") + Replaced(E(3), "\n", "\r\n") + E(4), false, kAll,
         List{F(1), F(2), F(3), F(4)}},
        {"no final line end", kHead + E(1) + "#URL\n\tID=2\n\tNAME=Site 2\n\tURL=http://site2.example/", false, kAll,
         List{F(1), F(2)}},
        {"byte-order mark", "\xEF\xBB\xBF" + two, false, kAll, List{F(1), F(2)}},
        {"byte-order mark alone", "\xEF\xBB\xBF", false, kAll, std::nullopt},
        {"empty file", "", false, kAll, std::nullopt},
        {"options without blanks", Replaced(two, "encoding = utf8, version=3", "encoding=utf8,version=3"), false,
         kAll, List{F(1), F(2)}},
        {"options with blanks and tabs",
         Replaced(two, "encoding = utf8, version=3", "encoding \t=\t utf8 ,  version =\t3  "), false, kAll,
         List{F(1), F(2)}},
        {"options in another order among others",
         Replaced(two, "encoding = utf8, version=3", "version=3, charset=latin, encoding=utf8"), false, kAll,
         List{F(1), F(2)}},
        {"encoding utf-8", Replaced(two, "utf8", "utf-8"), false, kAll, std::nullopt},
        {"encoding value only begins with utf8", Replaced(two, "utf8", "utf8x"), false, kAll, List{F(1), F(2)}},
        {"version 2", Replaced(two, "version=3", "version=2"), false, kAll, std::nullopt},
        {"version of eleven digits", Replaced(two, "version=3", "version=00000000003"), false, kAll, std::nullopt},
        {"no encoding", Replaced(two, "encoding = utf8, ", ""), false, kAll, std::nullopt},
        {"no version", Replaced(two, ", version=3", ""), false, kAll, std::nullopt},
        {"options on the next line only", Replaced(two, "Options: ", "Options:\n"), false, kAll, List{F(1), F(2)}},
        {"another header", Replaced(two, "version 2.0", "version 1.0"), false, kAll, std::nullopt},
        {"no entries", kHead, false, kAll, List{}},
        {"folder read through", folder, false, kAll, List{F(1), F(2), F(3)}},
        {"folder skipped", folder, true, kAll, List{F(3)}},
        {"nested folders read through", nested, false, kAll, List{F(1), F(2), F(3), F(4)}},
        // The inner folder's end line ends the skip: the outer folder's later favourites are read.
        {"nested folders skipped", nested, true, kAll, List{F(3), F(4)}},
        {"empty folder skipped", kHead + "#FOLDER\n-\n" + E(1), true, kAll, List{F(1)}},
        {"max 2 of 5", five, false, 2, List{F(1), F(2)}},
        {"max 1 of 5", five, false, 1, List{F(1)}},
        {"max 0 gives none", five, false, 0, List{}},
        {"max 0 on a bad file still checks the header", Replaced(five, "version=3", "version=2"), false, 0,
         std::nullopt},
        {"max counts favourites, not folders", folder, false, 2, List{F(1), F(2)}},
        {"an entry without URL is passed over", kHead + E(1) + "#URL\n\tID=2\n\tNAME=Site 2\n\n" + E(3), false,
         kAll, List{F(1), F(3)}},
        {"an entry without URL is passed over with its later keys",
         kHead + E(1) + "#URL\n\tID=2\n\tNAME=Site 2\n\tCREATED=1161182862\n\tVISITED=1161182999\n" + E(3),
         false, kAll, List{F(1), F(3)}},
        {"an entry without URL as the last one", kHead + E(1) + "#URL\n\tID=2\n\tNAME=Site 2", false, kAll,
         List{F(1)}},
        {"an entry without URL followed by stray text ends the list",
         kHead + E(1) + "#URL\n\tID=2\n\tNAME=Site 2\nstray text\n" + E(3), false, kAll, List{F(1)}},
        {"max counts favourites, not entries without URL",
         kHead + E(1) + "#URL\n\tID=2\n\tNAME=Site 2\n\n" + E(3) + E(4), false, 2, List{F(1), F(3)}},
        {"a missing ID ends the list", kHead + E(1) + "#URL\n\tNAME=Site 2\n\tURL=x\n\n" + E(3), false, kAll,
         List{F(1)}},
        {"a missing NAME ends the list", kHead + E(1) + "#URL\n\tID=2\n\tURL=x\n\n" + E(3), false, kAll, List{F(1)}},
        {"a URL after other keys without NAME ends the list",
         kHead + E(1) + "#URL\n\tID=2\n\tVISITED=1161182999\n\tURL=x\n\n" + E(3), false, kAll, List{F(1)}},
        {"an entry with neither NAME nor URL is passed over",
         kHead + E(1) + "#URL\n\tID=2\n\tCREATED=1161182862\n\tVISITED=1161182999\n\n" + E(3) +
             "#URL\n\tID=4\n\n" + E(5),
         false, kAll, List{F(1), F(3), F(5)}},
        {"an entry with neither NAME nor URL as the last one", kHead + E(1) + "#URL\n\tID=2", false, kAll,
         List{F(1)}},
        {"unknown entries are passed over with their keys",
         kHead + E(1) + "#SEPERATOR\n\tID=5\n\tUNIQUEID=5E9\n\n#NOTE\n\tID=6\n\tNAME=Call - #2\n\n#SEPERATOR\n" + E(3),
         false, kAll, List{F(1), F(3)}},
        {"an unknown entry without keys at the end", kHead + E(1) + "#SEPERATOR", false, kAll, List{F(1)}},
        {"an unknown entry followed by stray text ends the list",
         kHead + E(1) + "#NOTE\n\tID=5\nnot a key line\n" + E(3), false, kAll, List{F(1)}},
        {"stray text between entries ends the list", kHead + E(1) + "stray text\n" + E(3), false, kAll, List{F(1)}},
        {"keys after URL are passed over",
         kHead + Entry(1, "Site 1", "http://site1.example/",
                       "\tDESCRIPTION=about - #1\n\tVISITED=1234567890\n\tUNIQUEID=ABC123\n") +
             E(2),
         false, kAll, List{F(1), F(2)}},
        {"a line without a key after URL ends the list",
         kHead + Entry(1, "Site 1", "http://site1.example/", "\tstray text\n") + E(2), false, kAll, List{F(1)}},
        {"CREATED before URL", kHead + "#URL\n\tID=1\n\tNAME=Site 1\n\tCREATED=1161182862\n\tURL=http://site1.example/\n",
         false, kAll, List{F(1)}},
        {"CREATED of 21 digits ends the list",
         kHead + E(1) + "#URL\n\tID=2\n\tNAME=Site 2\n\tCREATED=123456789012345678901\n\tURL=x\n", false, kAll,
         List{F(1)}},
        {"end-of-folder lines at the top level", kHead + kFolderEnd + E(1) + kFolderEnd + E(2), false, kAll,
         List{F(1), F(2)}},
        {"a zero byte ends the text", kHead + E(1) + std::string(1, '\0') + E(2), false, kAll, List{F(1)}},
        {"empty NAME stays empty", kHead + Entry(1, "", "http://site1.example/"), false, kAll,
         List{{1, "", "http://site1.example/"}}},
        {"empty URL stays empty", kHead + Entry(1, "Site 1", "") + E(2), false, kAll, List{{1, "Site 1", ""}, F(2)}},
        {"blanks after = are passed over, trailing ones kept", kHead + Entry(1, " \t Site 1  ", "\t http://s/ "),
         false, kAll, List{{1, "Site 1  ", "http://s/ "}}},
        {"non-ASCII NAME and URL are UTF-8",
         kHead + Entry(7, "\xD0\x9C\xD0\xB8\xD1\x80 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
                       "http://\xE4\xBE\x8B\xE3\x81\x88.jp/\xC3\xBC"),
         false, kAll,
         List{{7, "\xD0\x9C\xD0\xB8\xD1\x80 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
               "http://\xE4\xBE\x8B\xE3\x81\x88.jp/\xC3\xBC"}}},
        {"text that is not UTF-8 reads as empty", kHead + Entry(1, "caf\xE9", "http://s/\xFF"), false, kAll,
         List{{1, "", ""}}},
        {"empty ID reads 0", kHead + Replaced(E(1), "ID=1", "ID="), false, kAll, List{{0, "Site 1", F(1).url}}},
        {"ID of 2^31 saturates", kHead + Replaced(E(1), "ID=1", "ID=2147483648"), false, kAll,
         List{{2147483647, "Site 1", F(1).url}}},
        {"ID of 2^31 - 1 is exact", kHead + Replaced(E(1), "ID=1", "ID=2147483647"), false, kAll,
         List{{2147483647, "Site 1", F(1).url}}},
        {"ID of 20 digits saturates", kHead + Replaced(E(1), "ID=1", "ID=99999999999999999999"), false, kAll,
         List{{2147483647, "Site 1", F(1).url}}},
        {"ID of 21 digits ends the list", kHead + E(2) + Replaced(E(1), "ID=1", "ID=100000000000000000000"), false,
         kAll, List{F(2)}},
    };
}

// Copies a collection into plain values so that one EXPECT_EQ compares count, order and contents
// together. The collection must not be null; callers assert that first.
std::vector<Favorite> Read(WebFavoriteCollection& favorites) {
    std::vector<Favorite> read;
    for (std::uint32_t i = 0; i < favorites.GetCount(); ++i) {
        // The index is below the count, so GetItem gives a record here. The reference points into
        // the collection and is used only while the caller holds it.
        const WebFavorite& favorite = *favorites.GetItem(i);
        // Checked for each favourite in each test here, including entries that do have a CREATED
        // line: the parser reads past that key and leaves the time at zero.
        EXPECT_EQ(platform::FileTimeToUInt64(favorite.Created), 0u);
        // The records hold UTF-16, so names and addresses go back to UTF-8 before they are
        // compared with the literals.
        read.push_back({favorite.Id, platform::Utf16ToUtf8(Bstrlib::View(favorite.Name)),
                        platform::Utf16ToUtf8(Bstrlib::View(favorite.Url))});
    }
    return read;
}

// Runs each row through ParseHotlist and compares either the refusal or the full list. Rows share
// nothing, so their order does not matter.
TEST(HotlistParser, ReadsTheTableOfHotlists) {
    for (const Case& c : Cases()) {
        // Puts the row's name into any failure below; the line number alone is the same for all
        // rows.
        SCOPED_TRACE(c.what);
        const WebFavoriteCollectionPtr favorites = ParseHotlist(c.text, c.skip, c.max);
        // A refused text has no collection to read, so the row ends here, before anything is
        // dereferenced.
        if (!c.expected) {
            EXPECT_EQ(favorites, nullptr);
            continue;
        }
        // An ASSERT and not an EXPECT, because Read dereferences the pointer on the next line. A
        // failure here leaves the test, so the rows after it are not run.
        ASSERT_NE(favorites, nullptr);
        EXPECT_EQ(Read(*favorites), *c.expected);
    }
}

// A hotlist as a browser keeps one after some use: a trash folder, separators, notes, nested folders, keys
// after "URL", and an entry without an address.
TEST(HotlistParser, ReadsEveryFavouriteOfAnEverydayFile) {
    // Binary mode keeps the line ends as they are in the file; text mode could translate them on
    // some platforms, and the line-end variants below would no longer be what they claim.
    std::ifstream file(std::string(PARVEL_TEST_DATA) + "/everyday.adr", std::ios::binary);
    ASSERT_TRUE(file) << "the fixture";
    // istreambuf_iterator takes the raw characters, white space included, so tabs and empty lines
    // reach the parser.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // In file order. The positions matter as well, since the list for the skipping run is picked
    // from this one by index.
    const std::vector<Favorite> all = {
        {3, "News of the day", "http://news.example/"},
        {6, "Trains", "http://trains.example/timetable?line=all"},
        {10, "City map", "http://maps.example/city"},
        {11, "Weather - the week", "http://weather.example/week"},
        {14, "\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA\xD0\xB0",
         "http://library.example/"},
        {16, "Recipes", "http://recipes.example/soup"},
    };
    // Skipping folder contents passes over everything up to the first end-of-folder line after a folder (the
    // inner folder's end ends the outer one's skip).
    const std::vector<Favorite> outside = {all[0], all[3], all[4], all[5]};
    // The same file is parsed twice, once as stored and once with each "\n" made "\r\n". The
    // fixture has to be stored with LF alone: a CR LF already in it would become CR CR LF in the
    // second round.
    for (const auto& [what, lines] : {std::pair{"LF", text}, std::pair{"CR LF", Replaced(text, "\n", "\r\n")}}) {
        SCOPED_TRACE(what);
        const WebFavoriteCollectionPtr read = ParseHotlist(lines, false, kAll);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Read(*read), all);
        // Parses the same text again with skipping on. The result is a separate collection, so the
        // favourites at indexes 1 and 2, "Trains" and "City map", are missing from this one only.
        const WebFavoriteCollectionPtr skipped = ParseHotlist(lines, true, kAll);
        ASSERT_NE(skipped, nullptr);
        EXPECT_EQ(Read(*skipped), outside);
    }
}

}  // namespace
