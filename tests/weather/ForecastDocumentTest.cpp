/*
 * Feeds XML weather documents to ParseForecast and compares the resulting record and log lines
 * with expected text. Day and Weather assemble documents, Parse runs the parser on its own copy,
 * and Describe and DescribeCurrent flatten the result into one string per point and one for the
 * current conditions. The tests cover a full step-by-step log, a table of documents that are
 * accepted with or without warnings, a table of those that must fail, and one very large document.
 */
#include "AccuWeatherDownloadThread.h"
#include "LogLines.h"

#include "kit/BStringUtf8.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace {

using Parvel::Services::Weather::AccuWeatherDownloadThread;
using Parvel::Services::Weather::ForecastInfoPtr;
using Parvel::Services::Weather::ForecastPoint;
using Strings = std::vector<std::string>;

using testkit::Utf8;

// "date|type|dayOfWeek|condition|text|low C/F|high C/F|wind|kph/mph|uvi"
std::string Describe(const ForecastPoint& p) {
    // An empty day name leaves two bars side by side, as in
    // "6/1/2026|1||1|Sunny|10/50|20/68|4|12/7|5".
    return Utf8(p.date) + "|" + std::to_string(p.type) + "|" + Utf8(p.dayOfWeek) + "|" + std::to_string(p.condition) +
           "|" + Utf8(p.conditionString) + "|" + std::to_string(p.lowC) + "/" + std::to_string(p.lowF) + "|" +
           std::to_string(p.highC) + "/" + std::to_string(p.highF) + "|" + std::to_string(p.windDirection) + "|" +
           std::to_string(p.windSpeedKPH) + "/" + std::to_string(p.windSpeedMPH) + "|" + std::to_string(p.UVIndex);
}

// "condition|text|C/F"
std::string DescribeCurrent(const ForecastInfoPtr& info) {
    // A document without a current element leaves the record's defaults, which read "0||0/0".
    const auto& c = info->currentConditions;
    return std::to_string(c.condition) + "|" + Utf8(c.conditionString) + "|" + std::to_string(c.temperatureC) + "/" +
           std::to_string(c.temperatureF);
}

// Temperatures, wind speed and UV index are fixed, so with the default direction a day always ends
// in "10/50|20/68|4|12/7|5". The text goes in unescaped: a caller who wants an ampersand has to
// pass "&amp;".
std::string Day(const std::string& date, const std::string& name, int icon, const std::string& text,
                const std::string& direction = "NE") {
    return "<day><date>" + date + "</date><name>" + name + "</name><condition icon=\"" + std::to_string(icon) +
           "\">" + text + "</condition><low c=\"10\" f=\"50\"/><high c=\"20\" f=\"68\"/><winddir direction=\"" +
           direction + "\"/><windspd kph=\"12\" mph=\"7\"/><uvi>5</uvi></day>";
}

// With an empty `current` the document has no current element at all, which the parser accepts; a
// current element that is there but lacks its condition makes it fail.
std::string Weather(const std::string& days, const std::string& current = "") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><weather>" + current + "<forecast>" + days + "</forecast></weather>";
}

const std::string kCurrent = "<current><temp c=\"21\" f=\"70\"/><condition icon=\"3\">Partly Sunny</condition></current>";

// Elements opened depth times and never closed: refused before the parser descends into them.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    return text;
}

// The caller owns this, so the log lines can still be read after the parser has thrown; `info` is
// then still null.
struct Parsed {
    ForecastInfoPtr info;
    weathertest::LogLines log{u"WeatherDownloadThread"};
};

// Takes the body by value because rapidxml works in place on a writable, null-terminated buffer.
// The copy is gone when this returns, so the record must hold its own strings and not point into
// the text.
void Parse(std::string body, Parsed& parsed) {
    parsed.info = AccuWeatherDownloadThread::ParseForecast(body.data(), parsed.log.log());
}

TEST(ForecastDocument, ADayIsReadStepByStepWithEveryLogLine) {
    Parsed parsed;
    Parse(Weather(Day("6/1/2026", "Today", 1, "Sunny"), kCurrent), parsed);
    EXPECT_EQ(DescribeCurrent(parsed.info), "3|Partly Sunny|21/70");
    ASSERT_EQ(parsed.info->forecast.size(), 1u);
    // "Today" becomes type 1 with an empty day name, and "NE" becomes 4.
    EXPECT_EQ(Describe(parsed.info->forecast[0]), "6/1/2026|1||1|Sunny|10/50|20/68|4|12/7|5");
    // The document gives neither a download time nor a city, so the parser leaves both at zero.
    EXPECT_EQ(parsed.info->lastUpdate.wYear, 0);
    EXPECT_EQ(parsed.info->city.id, 0);
    // Compares all lines of all levels, so the order of the steps counts too: current conditions
    // first, then the day from date to UV index. The name line logs the type (1), not the name.
    EXPECT_EQ(parsed.log.lines(),
              (Strings{"0|Parsing XML", "0|Parsing current conditions.", "0|Parsed temp node - 21C / 70F",
                       "0|Parsed condition 3 - Partly Sunny",
                       "0|Done parsing current conditions, adding forecast point to forecast.", "0|Parsing new day.",
                       "0|Parsed date: 6/1/2026", "0|Parsed name node: 1", "0|Parsed condition 1 - Sunny",
                       "0|Parsed low node - 10C / 50F", "0|Parsed high node - 20C / 68F",
                       "0|Parsed wind direction: NE - 4", "0|Parsed wind speed: 12KPH / 7MPH", "0|Parsed UV Index: 5",
                       "0|Finished parsing day."}));
}

// `current` is in the form of DescribeCurrent and `points` in that of Describe. Both lists are
// compared in order, so a dropped day must leave no gap and warnings must come in document order.
struct DocumentCase {
    const char* what;
    std::string body;
    std::string current;
    Strings points;
    Strings warnings;
};

TEST(ForecastDocument, DocumentsBecomeRecordsAndWarnings) {
    // Covers the three types: Today and Tomorrow give 1, Tonight and Tomorrow Night give 2, and a
    // weekday abbreviation gives 3 together with its full name. Only type 3 fills in the day name.
    const std::string week = Day("d1", "Today", 1, "Sunny") + Day("d1", "Tonight", 33, "Clear") +
                             Day("d2", "Tomorrow", 2, "Mostly Sunny") + Day("d2", "Tomorrow Night", 35, "Clouds") +
                             Day("d3", "Wed", 12, "Showers") + Day("d4", "Thu", 15, "Storms") +
                             Day("d5", "Fri", 18, "Rain") + Day("d6", "Sat", 22, "Snow") + Day("d7", "Sun", 7, "Cloudy") +
                             Day("d8", "Mon", 30, "Hot") + Day("d9", "Tue", 32, "Windy");
    // Leaves out low, high and uvi, which become 0 without a warning. The empty windspd keeps the
    // day too but logs one warning each for kph and mph, and the unknown direction "x" is logged
    // and becomes 0.
    const std::string bare = "<day><date>d</date><name>wed</name><condition icon=\"9\">Haze</condition>"
                             "<winddir direction=\"x\"/><windspd/></day>";
    // In "dropped days" seven of nine days lack a required part and vanish while their neighbours
    // stay. Parsing of a day stops at the first missing part, so none logs more than one warning;
    // the day without windspd logs none. Numbers are read leniently: " -7x" gives -7, "abc" gives
    // 0, and 99999999999 is held at 2147483647. An unknown day name becomes "Unknown" without a
    // warning. The accented literals are split after \x89 because the following "c" would be taken
    // as another hex digit.
    const DocumentCase cases[] = {
        {"full week", Weather(week, kCurrent), "3|Partly Sunny|21/70",
         {"d1|1||1|Sunny|10/50|20/68|4|12/7|5", "d1|2||33|Clear|10/50|20/68|4|12/7|5",
          "d2|1||2|Mostly Sunny|10/50|20/68|4|12/7|5", "d2|2||35|Clouds|10/50|20/68|4|12/7|5",
          "d3|3|Wednesday|12|Showers|10/50|20/68|4|12/7|5", "d4|3|Thursday|15|Storms|10/50|20/68|4|12/7|5",
          "d5|3|Friday|18|Rain|10/50|20/68|4|12/7|5", "d6|3|Saturday|22|Snow|10/50|20/68|4|12/7|5",
          "d7|3|Sunday|7|Cloudy|10/50|20/68|4|12/7|5", "d8|3|Monday|30|Hot|10/50|20/68|4|12/7|5",
          "d9|3|Tuesday|32|Windy|10/50|20/68|4|12/7|5"},
         {}},
        {"minimal", "<weather><forecast/></weather>", "0||0/0", {}, {}},
        {"capitals", "<WEATHER><Forecast><DAY><DATE>d</DATE><NAME>WED</NAME><CONDITION ICON=\"9\">Haze</CONDITION>"
                     "<WINDDIR DIRECTION=\"nne\"/><WINDSPD KPH=\"5\" MPH=\"3\"/></DAY></Forecast></WEATHER>",
         "0||0/0", {"d|3|Wednesday|9|Haze|0/0|0/0|8|5/3|0"}, {}},
        {"repeated elements: the first of each name counts, in any case",
         "<weather><forecast><day><Date>d</Date><date>e</date><name>Sun</name><NAME>Mon</NAME><uvi>7</uvi>"
         "<condition icon=\"4\">Fog</condition><Condition icon=\"5\">Rain</Condition><low c=\"1\" f=\"2\"/>"
         "<LOW c=\"3\" f=\"4\"/><winddir direction=\"S\"/><winddir direction=\"N\"/><windspd kph=\"6\" mph=\"4\"/>"
         "<UVI>9</UVI></day></forecast></weather>",
         "0||0/0", {"d|3|Sunday|4|Fog|1/2|0/0|2|6/4|7"}, {}},
        {"byte-order mark", "\xEF\xBB\xBF" + Weather(Day("d", "Sun", 1, "Sunny")), "0||0/0",
         {"d|3|Sunday|1|Sunny|10/50|20/68|4|12/7|5"}, {}},
        {"accents", Weather(Day("mi\xC3\xA9 5", "Mi\xC3\xA9rcoles", 3, "\xC3\x89" "claircies &amp; averses")),
         "0||0/0", {"mi\xC3\xA9 5|3|Unknown|3|\xC3\x89" "claircies & averses|10/50|20/68|4|12/7|5"}, {}},
        {"unknown names, directions and bare days", Weather(Day("d", "Someday", 1, "Sunny", "XYZ") + bare),
         "0||0/0",
         {"d|3|Unknown|1|Sunny|10/50|20/68|0|12/7|5", "d|3|Wednesday|9|Haze|0/0|0/0|0|0/0|0"},
         {"3|Unknown wind direction: XYZ", "3|Unknown wind direction: x",
          "2|No kph attribute -- this may be normal. If so, change this code.",
          "2|No mph attribute -- this may be normal. If so, change this code."}},
        {"dropped days",
         Weather(Day("keep1", "Mon", 1, "a") +
                 "<day><date>x</date><name>Tue</name><condition icon=\"1\"/><winddir direction=\"N\"/></day>" +
                 Day("keep2", "Wed", 2, "b") +
                 "<day><name>Thu</name><condition icon=\"1\"/><winddir direction=\"N\"/><windspd/></day>"
                 "<day><date>x</date><condition icon=\"1\"/><winddir direction=\"N\"/><windspd/></day>"
                 "<day><date>x</date><name>Thu</name><winddir direction=\"N\"/><windspd/></day>"
                 "<day><date>x</date><name>Thu</name><condition/><winddir direction=\"N\"/><windspd/></day>"
                 "<day><date>x</date><name>Thu</name><condition icon=\"1\"/><windspd/></day>"
                 "<day><date>x</date><name>Thu</name><condition icon=\"1\"/><winddir/><windspd/></day>"),
         "0||0/0",
         {"keep1|3|Monday|1|a|10/50|20/68|4|12/7|5", "keep2|3|Wednesday|2|b|10/50|20/68|4|12/7|5"},
         {"3|Could not find date node.", "3|Could not find name node.", "3|Could not find condition node.",
          "3|No icon attribute for condition node.", "3|Could not find winddir node.",
          "3|No direction attribute for winddir node."}},
        {"missing attributes and numbers out of range",
         Weather("<day><date>d</date><name>Tonight</name><condition icon=\" -7x\">t</condition><low c=\"abc\"/>"
                 "<high f=\"99999999999\"/><winddir direction=\"wsw\"/><windspd kph=\"-99999999999\" mph=\"+4\"/>"
                 "<uvi>  11 </uvi></day>",
                 "<current><temp/><condition icon=\"44\"/></current>"),
         "44||0/0", {"d|2||-7|t|0/0|0/2147483647|13|-2147483648/4|11"},
         {"2|No celsius attribute -- this may be normal. If so, change this code.",
          "2|No fahrenheit attribute -- this may be normal. If so, change this code.",
          "2|No fahrenheit attribute -- this may be normal. If so, change this code.",
          "2|No celsius attribute -- this may be normal. If so, change this code."}},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new log for each case keeps the warnings of one document out of the next.
        Parsed parsed;
        Parse(c.body, parsed);
        EXPECT_EQ(DescribeCurrent(parsed.info), c.current);
        Strings points;
        for (const ForecastPoint& point : parsed.info->forecast) points.push_back(Describe(point));
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(parsed.log.warnings(), c.warnings);
    }
}

// Here the whole document is refused. A current element without a condition or icon is enough for
// that, whereas the same gap in a day costs only that day.
TEST(ForecastDocument, IncompleteOrMalformedDocumentsFail) {
    struct Case {
        const char* what;
        std::string body;
        std::string message;
        Strings warnings;
    };
    // An empty message means that the text of a rapidxml error is not compared. Both faulty
    // current elements end in the same message, so only the warning tells a missing condition from
    // a missing icon.
    const Case cases[] = {
        {"empty", "", "Invalid parameters passed.", {}},
        {"missing root", "<forecast><day/></forecast>", "Could not find weather node.", {}},
        {"missing forecast", "<weather>" + kCurrent + "</weather>", "Could not find forecast node.", {}},
        {"current without condition", Weather("", "<current><temp c=\"1\" f=\"2\"/></current>"),
         "Could not find condition node.", {"3|Could not find condition node."}},
        {"current condition without icon", Weather("", "<current><condition>x</condition></current>"),
         "Could not find condition node.", {"3|No icon attribute for condition node."}},
        {"malformed", "<weather><forecast></weather>", "", {}},
        {"too deep", "<weather><forecast>" + Nested(100), "Document nested too deeply.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parsed parsed;
        // The handler for parse_error has to come first, because that type derives from
        // std::exception and the general handler would catch it. The malformed case must end as a
        // parse_error: any other exception would have its text compared with the empty message and
        // fail.
        try {
            Parse(c.body, parsed);
            ADD_FAILURE() << "accepted";
        } catch (const rapidxml::parse_error& error) {
            // rapidxml's own texts for malformed documents are its business.
            if (!c.message.empty()) {
                EXPECT_EQ(std::string(error.what()), c.message);
            }
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // Checked after the exception, so warnings logged on the way to the failure count as well.
        EXPECT_EQ(parsed.log.warnings(), c.warnings);
    }
    weathertest::LogLines log(u"WeatherDownloadThread");
    // A null body must throw like an empty one, before anything is read from it.
    EXPECT_THROW(AccuWeatherDownloadThread::ParseForecast(nullptr, log.log()), std::runtime_error);
}

TEST(ForecastDocument, AFiveMegabyteDocumentIsParsed) {
    const std::string day = Day("6/1/2026", "Mon", 1, "Sunny");
    std::string days;
    while (days.size() < 5u * 1024u * 1024u) days += day;
    std::string body = Weather(days);
    Log::LogManager quiet;
    Log::Logger log(quiet, Bstrlib::BString(u"WeatherDownloadThread"));
    const ForecastInfoPtr info = AccuWeatherDownloadThread::ParseForecast(body.data(), log);
    // `days` is a whole number of copies of `day`, so the division is exact and the check fails if
    // even one day is lost.
    EXPECT_EQ(info->forecast.size(), days.size() / day.size());
}

}  // namespace
