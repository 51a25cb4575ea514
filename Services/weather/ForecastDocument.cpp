// The forecast document: "weather" with an optional "current" and a "forecast" of "day"s. Names are matched
// without regard to case; only the first element of a name counts, except for the days.

#include "AccuWeatherDownloadThread.h"

#include "tarnwell/XmlNestingDepth.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Parvel::Services::Weather {

namespace {

using Bstrlib::BString;
using Node = rapidxml::xml_node<char>;

// The body comes from the network; the records are four levels deep.
constexpr std::size_t kMaxNesting = 64;

Node* Child(const Node* parent, const char* name) { return parent->first_node(name, 0, false); }

rapidxml::xml_attribute<char>* Attribute(const Node* node, const char* name) {
    return node->first_attribute(name, 0, false);
}

// Leading blanks, a sign, then decimal digits up to the first other character; 0 without digits. Values
// beyond 32 bits are clamped instead of wrapping.
std::int32_t Number(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

BString Text(const Node* node) { return Bstrlib::__UTF8ToBString(node->value(), node->value_size()); }

BString Text(const rapidxml::xml_attribute<char>* attribute) {
    return Bstrlib::__UTF8ToBString(attribute->value(), attribute->value_size());
}

class ForecastReader {
public:
    explicit ForecastReader(Log::IScopedLog& log) : m_Log(log) {}

    void Line(Log::Level level, const BString& text) {
        if (m_Log.IsEnabled(level)) m_Log.Stream(level)->GetStream() << text;
    }

    // Formats only lines that some sink takes: a large body logs several lines per day.
    template <class... Args>
    void Line(Log::Level level, const char16_t* format, const Args&... args) {
        if (!m_Log.IsEnabled(level)) return;
        BString text;
        text.format(format, args...);
        Line(level, text);
    }

    void Line(Log::Level level, const char16_t* text) {
        if (m_Log.IsEnabled(level)) m_Log.Stream(level)->GetStream() << text;
    }

    // Reads "c" and "f" of a temperature element, logging each that is missing.
    void ReadTemperatures(const Node* node, std::int32_t& celsius, std::int32_t& fahrenheit) {
        ReadNumber(node, "c", celsius,
                   u"No celsius attribute -- this may be normal. If so, change this code.");
        ReadNumber(node, "f", fahrenheit,
                   u"No fahrenheit attribute -- this may be normal. If so, change this code.");
    }

    void ReadNumber(const Node* node, const char* name, std::int32_t& value, const char16_t* missing) {
        if (const auto* attribute = Attribute(node, name)) {
            value = Number(attribute->value());
        } else {
            Line(2, missing);
        }
    }

    // The icon number and the text of a "condition"; false (logged) when the element or its icon is missing.
    bool ReadCondition(const Node* parent, std::int32_t& condition, BString& conditionString) {
        const Node* node = Child(parent, "condition");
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
        conditionString = Text(node);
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
        if (!ReadCondition(current, conditions.condition, conditions.conditionString)) {
            throw rapidxml::parse_error("Could not find condition node.", nullptr);
        }
        Line(0, u"Done parsing current conditions, adding forecast point to forecast.");
    }

    // One point of a "day"; false (logged) when the day lacks something it needs.
    bool ReadDay(const Node* day, ForecastPoint& point);

private:
    void ReadName(const Node* name, ForecastPoint& point);
    bool ReadWindDirection(const Node* day, ForecastPoint& point);

    Log::IScopedLog& m_Log;
};

struct DayName {
    const char* name;
    std::int32_t type;
    const char16_t* dayOfWeek;
};

constexpr DayName kDayNames[] = {
    {"Today", Day, u""},
    {"Tonight", Night, u""},
    {"Tomorrow", Day, u""},
    {"Tomorrow Night", Night, u""},
    {"Mon", TwentyFourHour, u"Monday"},
    {"Tue", TwentyFourHour, u"Tuesday"},
    {"Wed", TwentyFourHour, u"Wednesday"},
    {"Thu", TwentyFourHour, u"Thursday"},
    {"Fri", TwentyFourHour, u"Friday"},
    {"Sat", TwentyFourHour, u"Saturday"},
    {"Sun", TwentyFourHour, u"Sunday"},
};

constexpr const char* kDirections[] = {"N",   "E",   "S",   "W",   "NE",  "SE",  "SW",  "NW",
                                       "NNE", "ENE", "ESE", "SSE", "SSW", "WSW", "WNW", "NNW"};

bool SameCaseless(const char* text, std::size_t size, const char* expected) {
    return std::strlen(expected) == size && strncasecmp(text, expected, size) == 0;
}

void ForecastReader::ReadName(const Node* name, ForecastPoint& point) {
    point.type = TwentyFourHour;
    point.dayOfWeek = BString(u"Unknown");
    for (const DayName& known : kDayNames) {
        if (SameCaseless(name->value(), name->value_size(), known.name)) {
            point.type = known.type;
            point.dayOfWeek = BString(known.dayOfWeek);
            break;
        }
    }
    Line(0, u"Parsed name node: %i", point.type);
}

bool ForecastReader::ReadWindDirection(const Node* day, ForecastPoint& point) {
    const Node* winddir = Child(day, "winddir");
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
    const BString text = Text(direction);
    if (!known) Line(3, u"Unknown wind direction: %s", text);
    Line(0, u"Parsed wind direction: %s - %i", text, point.windDirection);
    return true;
}

bool ForecastReader::ReadDay(const Node* day, ForecastPoint& point) {
    Line(0, u"Parsing new day.");
    const Node* date = Child(day, "date");
    if (date == nullptr) {
        Line(3, u"Could not find date node.");
        return false;
    }
    point.date = Text(date);
    Line(0, u"Parsed date: %s", point.date);

    const Node* name = Child(day, "name");
    if (name == nullptr) {
        Line(3, u"Could not find name node.");
        return false;
    }
    ReadName(name, point);

    if (!ReadCondition(day, point.condition, point.conditionString)) return false;

    if (const Node* low = Child(day, "low")) {
        ReadTemperatures(low, point.lowC, point.lowF);
        Line(0, u"Parsed low node - %iC / %iF", point.lowC, point.lowF);
    } else {
        Line(0, u"No low node present.");
    }
    if (const Node* high = Child(day, "high")) {
        ReadTemperatures(high, point.highC, point.highF);
        Line(0, u"Parsed high node - %iC / %iF", point.highC, point.highF);
    } else {
        Line(0, u"No high node present.");
    }

    if (!ReadWindDirection(day, point)) return false;

    const Node* windspd = Child(day, "windspd");
    if (windspd == nullptr) {
        Line(0, u"Could not find windspd node.");
        return false;
    }
    ReadNumber(windspd, "kph", point.windSpeedKPH, u"No kph attribute -- this may be normal. If so, change this code.");
    ReadNumber(windspd, "mph", point.windSpeedMPH, u"No mph attribute -- this may be normal. If so, change this code.");
    Line(0, u"Parsed wind speed: %iKPH / %iMPH", point.windSpeedKPH, point.windSpeedMPH);

    if (const Node* uvi = Child(day, "uvi")) {
        point.UVIndex = Number(uvi->value());
        Line(0, u"Parsed UV Index: %i", point.UVIndex);
    } else {
        Line(0, u"No uvi node present.");
    }
    Line(0, u"Finished parsing day.");
    return true;
}

}  // namespace

ForecastInfoPtr AccuWeatherDownloadThread::ParseForecast(char* text, Log::IScopedLog& log) {
    ForecastReader reader(log);
    reader.Line(0, u"Parsing XML");
    if (text == nullptr || *text == '\0') throw std::runtime_error("Invalid parameters passed.");
    if (!tarnwell::xml::NestingWithin(text, kMaxNesting)) {
        throw rapidxml::parse_error("Document nested too deeply.", text);
    }
    rapidxml::xml_document<char> document;
    document.parse<0>(text);

    const Node* weather = Child(&document, "weather");
    if (weather == nullptr) throw rapidxml::parse_error("Could not find weather node.", nullptr);
    ForecastInfoPtr info(new ForecastInfo);
    if (const Node* current = Child(weather, "current")) reader.ReadCurrent(current, info->currentConditions);

    const Node* forecast = Child(weather, "forecast");
    if (forecast == nullptr) throw rapidxml::parse_error("Could not find forecast node.", nullptr);
    for (const Node* day = forecast->first_node("day", 0, false); day != nullptr;
         day = day->next_sibling("day", 0, false)) {
        ForecastPoint point;
        if (reader.ReadDay(day, point)) info->forecast.push_back(point);
    }
    return info;
}

}  // namespace Parvel::Services::Weather
