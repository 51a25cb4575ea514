// The forecast document: "weather" with an optional "current" and a "forecast" of "day"s. Names are matched
// without regard to case; only the first element of a name counts, except for the days.

#include "AccuWeatherDownloadThread.h"

#include "tarnwell/XmlNestingDepth.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace Parvel::Services::Weather {

namespace {

using Bstrlib::BString;
using Node = rapidxml::xml_node<char>;

// The body comes from the network; the records are four levels deep.
constexpr std::size_t kMaxNesting = 64;

// Without regard to the case of ASCII letters, as the element names are matched.
bool SameCaseless(const char* text, std::size_t size, std::string_view expected) {
    return rapidxml::internal::compare(text, size, expected.data(), expected.size(), false);
}

// SameCaseless for a name of lower-case ASCII letters known at compile time. Documents nearly always spell the
// names so, and the exact comparison of a known size is a load or two, so it comes first; the first letter in
// either case, checked before it, turns away most other names of the same size. Comparing letter by letter
// through the case table cost more than a tenth of a document's reading.
template <std::size_t N>
bool IsName(const char* text, std::size_t size, const char (&name)[N]) {
    static_assert(N > 1, "a name has letters");
    constexpr std::size_t kSize = N - 1;
    constexpr char kCaseBit = 'a' - 'A';
    if (size != kSize || (text[0] | kCaseBit) != name[0]) return false;
    return std::memcmp(text, name, kSize) == 0 || SameCaseless(text, size, {name, kSize});
}

// The first of node and its next siblings with that name.
template <std::size_t N>
const Node* Sibling(const Node* node, const char (&name)[N]) {
    while (node != nullptr && !IsName(node->name(), node->name_size(), name)) node = node->next_sibling();
    return node;
}

template <std::size_t N>
const Node* Child(const Node* parent, const char (&name)[N]) {
    return Sibling(parent->first_node(), name);
}

template <std::size_t N>
const rapidxml::xml_attribute<char>* Attribute(const Node* node, const char (&name)[N]) {
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute();
    while (attribute != nullptr && !IsName(attribute->name(), attribute->name_size(), name)) {
        attribute = attribute->next_attribute();
    }
    return attribute;
}

// Leading blanks, a sign, then decimal digits up to the first other character; 0 without digits. Values
// beyond 32 bits are clamped instead of wrapping. This is strtol's reading in the C locale, without its
// locale look-ups: a forecast carries about a hundred numbers.
std::int32_t GeneralNumber(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    constexpr std::int64_t kBeyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) magnitude = std::min(magnitude * 10 + (*p - '0'), kBeyond);
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(std::min(magnitude, kBeyond - 1));
}

// GeneralNumber's reading; nearly every value is a few plain digits, which cannot overflow and are read here
// without the general reading's checks.
std::int32_t Number(const char* text) {
    constexpr int kSafeDigits = 9;
    std::int32_t value = 0;
    for (int digits = 0; digits < kSafeDigits; ++digits) {
        const unsigned digit = static_cast<unsigned char>(text[digits]) - unsigned{'0'};
        if (digit > 9) return digits == 0 ? GeneralNumber(text) : value;
        value = value * 10 + static_cast<std::int32_t>(digit);
    }
    return GeneralNumber(text);
}

// The texts are short and nearly always ASCII: those are widened on the stack straight into the string,
// the rest go through the full UTF-8 decoder.
BString Text(const char* text, std::size_t size) {
    constexpr std::size_t kShort = 64;
    if (size <= kShort) {
        char16_t units[kShort];
        for (std::size_t i = 0; i < size; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 0x80) return Bstrlib::__UTF8ToBString(text, size);
            units[i] = byte;
        }
        return size == 0 ? BString() : BString(units, static_cast<std::int32_t>(size));
    }
    return Bstrlib::__UTF8ToBString(text, size);
}

BString Text(const Node* node) { return Text(node->value(), node->value_size()); }

BString Text(const rapidxml::xml_attribute<char>* attribute) {
    return Text(attribute->value(), attribute->value_size());
}

// The elements of a "day" that a point is read from: the first child of each name, found in one walk over
// the children (a day has about ten, and looking each name up apart walks them again for every name).
struct DayElements {
    const Node* date = nullptr;
    const Node* name = nullptr;
    const Node* condition = nullptr;
    const Node* low = nullptr;
    const Node* high = nullptr;
    const Node* winddir = nullptr;
    const Node* windspd = nullptr;
    const Node* uvi = nullptr;

    explicit DayElements(const Node* day);

private:
    // The slot an element of that name fills, or null for a name the reader does not use.
    const Node** SlotFor(const Node* element);
};

class ForecastReader {
public:
    explicit ForecastReader(Log::IScopedLog& log) : m_Log(log) { m_Texts.reserve(kSharedTexts); }

    // Whether some sink takes lines of that level. A day logs about a dozen lines and asking the channel
    // takes its manager's lock, so the answer for each level the reader uses is asked once per document.
    bool Enabled(Log::Level level) {
        if (level < 0 || level >= kCachedLevels) return m_Log.IsEnabled(level);
        std::optional<bool>& enabled = m_Enabled[static_cast<std::size_t>(level)];
        if (!enabled) enabled = m_Log.IsEnabled(level);
        return *enabled;
    }

    void Line(Log::Level level, const BString& text) {
        if (Enabled(level)) m_Log.Stream(level)->GetStream() << text;
    }

    // Formats only lines that some sink takes: a large body logs several lines per day.
    template <class... Args>
    void Line(Log::Level level, const char16_t* format, const Args&... args) {
        if (!Enabled(level)) return;
        BString text;
        text.format(format, args...);
        Line(level, text);
    }

    void Line(Log::Level level, const char16_t* text) {
        if (Enabled(level)) m_Log.Stream(level)->GetStream() << text;
    }

    // The text of an element, made once per document: the day and night parts of a day share its date, and a
    // forecast repeats a few condition texts. Copies share the string's record.
    BString SharedText(const Node* node) {
        const std::string_view bytes(node->value(), node->value_size());
        for (const auto& [known, text] : m_Texts) {
            if (known == bytes) return text;
        }
        BString text = Text(node);
        if (m_Texts.size() < kSharedTexts) m_Texts.emplace_back(bytes, text);
        return text;
    }

    // Reads "c" and "f" of a temperature element, logging each that is missing.
    void ReadTemperatures(const Node* node, std::int32_t& celsius, std::int32_t& fahrenheit) {
        ReadNumber(node, "c", celsius,
                   u"No celsius attribute -- this may be normal. If so, change this code.");
        ReadNumber(node, "f", fahrenheit,
                   u"No fahrenheit attribute -- this may be normal. If so, change this code.");
    }

    template <std::size_t N>
    void ReadNumber(const Node* node, const char (&name)[N], std::int32_t& value, const char16_t* missing) {
        if (const auto* attribute = Attribute(node, name)) {
            value = Number(attribute->value());
        } else {
            Line(2, missing);
        }
    }

    // The icon number and the text of a "condition" element; false (logged) when it or its icon is missing.
    bool ReadCondition(const Node* node, std::int32_t& condition, BString& conditionString) {
        if (node == nullptr) {
            Line(3, u"Could not find condition node.");
            return false;
        }
        const auto* icon = Attribute(node, "icon");
        if (icon == nullptr) {
            Line(3, u"No icon attribute for condition node.");
            return false;
        }
        condition = Number(icon->value());
        conditionString = SharedText(node);
        Line(0, u"Parsed condition %i - %s", condition, conditionString);
        return true;
    }

    void ReadCurrent(const Node* current, CurrentConditions& conditions) {
        Line(0, u"Parsing current conditions.");
        if (const Node* temp = Child(current, "temp")) {
            ReadTemperatures(temp, conditions.temperatureC, conditions.temperatureF);
            Line(0, u"Parsed temp node - %iC / %iF", conditions.temperatureC, conditions.temperatureF);
        } else {
            Line(0, u"No temp node present.");
        }
        if (!ReadCondition(Child(current, "condition"), conditions.condition, conditions.conditionString)) {
            throw rapidxml::parse_error("Could not find condition node.", nullptr);
        }
        Line(0, u"Done parsing current conditions, adding forecast point to forecast.");
    }

    // One point of a "day"; false (logged) when the day lacks something it needs.
    bool ReadDay(const DayElements& day, ForecastPoint& point);

private:
    void ReadName(const Node* name, ForecastPoint& point);
    bool ReadWindDirection(const Node* winddir, ForecastPoint& point);

    static constexpr Log::Level kCachedLevels = 4;
    // A long document with ever new texts costs at most this many comparisons a text.
    static constexpr std::size_t kSharedTexts = 16;

    Log::IScopedLog& m_Log;
    std::array<std::optional<bool>, kCachedLevels> m_Enabled;
    // The texts made so far, by the bytes they were made of (in the parsed body, which outlives the reader).
    std::vector<std::pair<std::string_view, BString>> m_Texts;
};

// What a point's dayOfWeek says: nothing for the day and night parts, a weekday, or "Unknown".
enum class Weekday { None, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday, Unknown };

// The text of a weekday or "Unknown" (not None), made once and shared by every point (a copy shares the record).
const BString& DayOfWeek(Weekday day) {
    static const std::array<BString, 8> kTexts = {BString(u"Monday"), BString(u"Tuesday"),  BString(u"Wednesday"),
                                                  BString(u"Thursday"), BString(u"Friday"), BString(u"Saturday"),
                                                  BString(u"Sunday"), BString(u"Unknown")};
    return kTexts[static_cast<std::size_t>(day) - 1];
}

struct DayName {
    std::string_view name;
    std::int32_t type;
    Weekday dayOfWeek;
};

constexpr DayName kDayNames[] = {
    {"Today", Day, Weekday::None},
    {"Tonight", Night, Weekday::None},
    {"Tomorrow", Day, Weekday::None},
    {"Tomorrow Night", Night, Weekday::None},
    {"Mon", TwentyFourHour, Weekday::Monday},
    {"Tue", TwentyFourHour, Weekday::Tuesday},
    {"Wed", TwentyFourHour, Weekday::Wednesday},
    {"Thu", TwentyFourHour, Weekday::Thursday},
    {"Fri", TwentyFourHour, Weekday::Friday},
    {"Sat", TwentyFourHour, Weekday::Saturday},
    {"Sun", TwentyFourHour, Weekday::Sunday},
};

constexpr std::string_view kDirections[] = {"N",   "E",   "S",   "W",   "NE",  "SE",  "SW",  "NW",
                                            "NNE", "ENE", "ESE", "SSE", "SSW", "WSW", "WNW", "NNW"};

DayElements::DayElements(const Node* day) {
    for (const Node* element = day->first_node(); element != nullptr; element = element->next_sibling()) {
        const Node** slot = SlotFor(element);
        if (slot != nullptr && *slot == nullptr) *slot = element;
    }
}

const Node** DayElements::SlotFor(const Node* element) {
    const char* text = element->name();
    const std::size_t size = element->name_size();
    const auto is = [&](const auto& name) { return IsName(text, size, name); };
    switch (size) {
    case 3: return is("low") ? &low : is("uvi") ? &uvi : nullptr;
    case 4: return is("date") ? &date : is("name") ? &name : is("high") ? &high : nullptr;
    case 7: return is("winddir") ? &winddir : is("windspd") ? &windspd : nullptr;
    case 9: return is("condition") ? &condition : nullptr;
    default: return nullptr;
    }
}

void ForecastReader::ReadName(const Node* name, ForecastPoint& point) {
    const DayName* found = std::find_if(std::begin(kDayNames), std::end(kDayNames), [&](const DayName& known) {
        return SameCaseless(name->value(), name->value_size(), known.name);
    });
    const bool known = found != std::end(kDayNames);
    point.type = known ? found->type : TwentyFourHour;
    const Weekday day = known ? found->dayOfWeek : Weekday::Unknown;
    // The day and night parts keep the new point's empty text: no shared record to count for them.
    if (day != Weekday::None) point.dayOfWeek = DayOfWeek(day);
    Line(0, u"Parsed name node: %i", point.type);
}

bool ForecastReader::ReadWindDirection(const Node* winddir, ForecastPoint& point) {
    if (winddir == nullptr) {
        Line(3, u"Could not find winddir node.");
        return false;
    }
    const auto* direction = Attribute(winddir, "direction");
    if (direction == nullptr) {
        Line(3, u"No direction attribute for winddir node.");
        return false;
    }
    bool known = false;
    for (std::int32_t value = North; value <= NorthNorthWest; ++value) {
        if (SameCaseless(direction->value(), direction->value_size(), kDirections[value])) {
            point.windDirection = value;
            known = true;
            break;
        }
    }
    if (!known && Enabled(3)) Line(3, u"Unknown wind direction: %s", Text(direction));
    if (Enabled(0)) Line(0, u"Parsed wind direction: %s - %i", Text(direction), point.windDirection);
    return true;
}

bool ForecastReader::ReadDay(const DayElements& day, ForecastPoint& point) {
    Line(0, u"Parsing new day.");
    const Node* date = day.date;
    if (date == nullptr) {
        Line(3, u"Could not find date node.");
        return false;
    }
    point.date = SharedText(date);
    Line(0, u"Parsed date: %s", point.date);

    const Node* name = day.name;
    if (name == nullptr) {
        Line(3, u"Could not find name node.");
        return false;
    }
    ReadName(name, point);

    if (!ReadCondition(day.condition, point.condition, point.conditionString)) return false;

    if (const Node* low = day.low) {
        ReadTemperatures(low, point.lowC, point.lowF);
        Line(0, u"Parsed low node - %iC / %iF", point.lowC, point.lowF);
    } else {
        Line(0, u"No low node present.");
    }
    if (const Node* high = day.high) {
        ReadTemperatures(high, point.highC, point.highF);
        Line(0, u"Parsed high node - %iC / %iF", point.highC, point.highF);
    } else {
        Line(0, u"No high node present.");
    }

    if (!ReadWindDirection(day.winddir, point)) return false;

    const Node* windspd = day.windspd;
    if (windspd == nullptr) {
        Line(0, u"Could not find windspd node.");
        return false;
    }
    ReadNumber(windspd, "kph", point.windSpeedKPH, u"No kph attribute -- this may be normal. If so, change this code.");
    ReadNumber(windspd, "mph", point.windSpeedMPH, u"No mph attribute -- this may be normal. If so, change this code.");
    Line(0, u"Parsed wind speed: %iKPH / %iMPH", point.windSpeedKPH, point.windSpeedMPH);

    if (const Node* uvi = day.uvi) {
        point.UVIndex = Number(uvi->value());
        Line(0, u"Parsed UV Index: %i", point.UVIndex);
    } else {
        Line(0, u"No uvi node present.");
    }
    Line(0, u"Finished parsing day.");
    return true;
}

constexpr char kDay[] = "day";

const Node* NextDay(const Node* day) { return Sibling(day->next_sibling(), kDay); }

}  // namespace

ForecastInfoPtr AccuWeatherDownloadThread::ParseForecast(char* text, Log::IScopedLog& log) {
    ForecastReader reader(log);
    reader.Line(0, u"Parsing XML");
    if (text == nullptr || *text == '\0') throw std::runtime_error("Invalid parameters passed.");
    rapidxml::xml_document<char> document;
    // Only element values are read, so the parser makes no separate nodes for text and CDATA.
    if (!tarnwell::xml::ParseWithinNesting<rapidxml::parse_no_data_nodes>(document, text, kMaxNesting)) {
        throw rapidxml::parse_error("Document nested too deeply.", text);
    }

    const Node* weather = Child(&document, "weather");
    if (weather == nullptr) throw rapidxml::parse_error("Could not find weather node.", nullptr);
    ForecastInfoPtr info(new ForecastInfo);
    if (const Node* current = Child(weather, "current")) reader.ReadCurrent(current, info->currentConditions);

    const Node* forecast = Child(weather, "forecast");
    if (forecast == nullptr) throw rapidxml::parse_error("Could not find forecast node.", nullptr);
    std::size_t days = 0;
    for (const Node* day = Child(forecast, kDay); day != nullptr; day = NextDay(day)) ++days;
    info->forecast.reserve(days);
    // Each point is read in its place; a day that lacks something leaves none.
    for (const Node* day = Child(forecast, kDay); day != nullptr; day = NextDay(day)) {
        if (!reader.ReadDay(DayElements(day), info->forecast.emplace_back())) info->forecast.pop_back();
    }
    return info;
}

}  // namespace Parvel::Services::Weather
