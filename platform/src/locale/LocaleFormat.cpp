/*
 * Formats times and dates from picture strings for two English locales. A request finds its
 * locale's data, takes the caller's time or the current one, checks it, splits the picture into
 * fields and literal text, and joins the results into one string for the caller's buffer. An
 * unknown locale, an invalid time or a buffer that is too small gives 0, while a capacity of 0
 * asks for the size needed. The default locales are two atomics read at each lookup, so a change
 * affects later calls.
 */
#include "platform/LocaleFormat.h"

#include "../time/FileTimeMath.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace platform {
namespace {

struct LocaleData {
    LCID id;
    // Text rather than a number because GetLocaleInfo delivers it as a string: "0" goes with the
    // 12-hour picture, "1" with the 24-hour one.
    const char16_t* twentyFourHour;  // LOCALE_ITIME
    const char16_t* timePicture;
    const char16_t* shortDate;
    const char16_t* longDate;
    const char16_t* yearMonth;
    const char16_t* am;
    const char16_t* pm;
};

constexpr LocaleData kLocales[] = {
    {kLocaleEnglishUnitedStates, u"0", u"h:mm:ss tt", u"M/d/yyyy", u"dddd, MMMM dd, yyyy", u"MMMM, yyyy", u"AM",
     u"PM"},
    {kLocaleEnglishUnitedKingdom, u"1", u"HH:mm:ss", u"dd/MM/yyyy", u"dd MMMM yyyy", u"MMMM yyyy", u"AM", u"PM"},
};

// Sunday is index 0. GetDateFormat adds 11 to the day count's remainder by 7: remainder 0, a
// Thursday, gives 11 % 7 = 4. Before 1970 the remainder can be as low as -6, and the 11 keeps the
// sum positive: -1 gives 10 % 7 = 3, Wednesday.
constexpr const char16_t* kDayNames[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                         u"Thursday", u"Friday", u"Saturday"};
constexpr const char16_t* kMonthNames[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                           u"July",    u"August",   u"September", u"October", u"November", u"December"};

std::atomic<LCID> g_userLocale{kLocaleEnglishUnitedStates};
std::atomic<LCID> g_systemLocale{kLocaleEnglishUnitedStates};

// The two default markers are first replaced by the current settings. A setting without a row in
// the table gives null, just like an unknown id passed directly.
const LocaleData* FindLocale(LCID locale) {
    if (locale == LOCALE_USER_DEFAULT) locale = g_userLocale.load();
    if (locale == LOCALE_SYSTEM_DEFAULT) locale = g_systemLocale.load();
    const auto found = std::find_if(std::begin(kLocales), std::end(kLocales),
                                    [locale](const LocaleData& data) { return data.id == locale; });
    return found != std::end(kLocales) ? found : nullptr;
}

// One element of a picture: a field (a run of one pattern letter) or literal text.
struct Element {
    char16_t letter;  // 0 for literal text
    std::size_t count;
    std::u16string text;
};

// Cuts a picture into fields and literals. With the letters "hHmst", "h:mm tt" becomes h once,
// ":", m twice, " ", t twice. Letters outside the set are literal text even without quotes.
std::vector<Element> Split(const std::u16string& picture, const std::u16string& letters) {
    std::vector<Element> elements;
    auto appendLiteral = [&elements](char16_t unit) {
        // Text is appended to a literal that is already last, so two literals are never
        // neighbours. DropFields relies on this to remove a whole separator as one element.
        if (elements.empty() || elements.back().letter != 0) elements.push_back({0, 0, {}});
        elements.back().text.push_back(unit);
    };
    for (std::size_t i = 0; i < picture.size();) {
        const char16_t unit = picture[i];
        if (unit == u'\'') {
            ++i;
            // Outside quoted text, two quotes in a row stand for one quote character.
            if (i < picture.size() && picture[i] == u'\'') {
                appendLiteral(u'\'');
                ++i;
                continue;
            }
            // A quote that is never closed takes the rest of the picture as literal text.
            while (i < picture.size()) {
                if (picture[i] == u'\'') {
                    // Inside quoted text a doubled quote is one character and does not end the
                    // text: 'o''clock' gives o'clock.
                    if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                        appendLiteral(u'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                appendLiteral(picture[i++]);
            }
        } else if (letters.find(unit) != std::u16string::npos) {
            std::size_t count = 0;
            // The run ends where the letter changes, case included, so "hH" is two fields.
            while (i < picture.size() && picture[i] == unit) {
                ++count;
                ++i;
            }
            elements.push_back({unit, count, {}});
        } else {
            appendLiteral(unit);
            ++i;
        }
    }
    return elements;
}

// Drops every field of the letters given with the literal text just before it (or just after it when the
// field comes first), as the platform drops "ss" with its ":" and "tt" with its space.
void DropFields(std::vector<Element>& elements, const std::u16string& letters) {
    for (std::size_t i = 0; i < elements.size();) {
        if (elements[i].letter == 0 || letters.find(elements[i].letter) == std::u16string::npos) {
            ++i;
            continue;
        }
        // Dropping s from "h:mm:ss tt" removes the second ":" and "ss", which leaves "h:mm tt".
        // Dropping t from "tt h:mm" removes "tt" and the space after it. A field directly behind
        // another field goes alone.
        std::size_t first = i;
        std::size_t last = i + 1;
        if (i > 0 && elements[i - 1].letter == 0) {
            first = i - 1;
        } else if (i == 0 && last < elements.size() && elements[last].letter == 0) {
            ++last;
        }
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(first),
                       elements.begin() + static_cast<std::ptrdiff_t>(last));
        // The elements behind the erased ones have moved down to this index, so the scan goes on
        // here without skipping one.
        i = first;
    }
}

// Builds the digits from the last to the first; the do loop makes 0 come out as "0". The width
// only pads: 5 at width 2 gives "05", 123 at width 2 stays "123".
std::u16string Number(unsigned value, std::size_t width) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
    return digits;
}

// The size includes the terminator, so "1" needs 2. With capacity 0 the buffer may be null. When
// the text does not fit, nothing is written, not even a part of it.
int Deliver(const std::u16string& text, char16_t* buffer, int capacity) {
    const int needed = static_cast<int>(text.size()) + 1;
    if (capacity == 0) return needed;
    if (buffer == nullptr || capacity < needed) return 0;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
    return needed;
}

SYSTEMTIME TimeOrNow(const SYSTEMTIME* time) {
    SYSTEMTIME now{};
    if (time != nullptr) return *time;
    GetLocalTime(&now);
    return now;
}

}  // namespace

int GetLocaleInfo(LCID locale, DWORD kind, char16_t* buffer, int capacity) {
    const LocaleData* data = FindLocale(locale);
    if (data == nullptr || kind != LOCALE_ITIME) return 0;
    return Deliver(data->twentyFourHour, buffer, capacity);
}

int GetTimeFormat(LCID locale, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, char16_t* buffer,
                  int capacity) {
    const LocaleData* data = FindLocale(locale);
    const SYSTEMTIME t = TimeOrNow(time);
    if (data == nullptr || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999) return 0;
    std::vector<Element> elements = Split(picture != nullptr ? picture : data->timePicture, u"hHmst");
    // The flags work on the split picture, so they apply to a caller's own picture as well as to
    // the locale's.
    if ((flags & TIME_NOSECONDS) != 0) DropFields(elements, u"s");
    if ((flags & TIME_NOTIMEMARKER) != 0) DropFields(elements, u"t");
    std::u16string text;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const unsigned twelveHour = t.wHour % 12 == 0 ? 12u : t.wHour % 12u;
    const std::u16string marker = t.wHour < 12 ? data->am : data->pm;
    for (const Element& element : elements) {
        // Longer runs count as two letters: "hhh" at five o'clock gives "05".
        const std::size_t width = std::min<std::size_t>(element.count, 2);
        switch (element.letter) {
            case u'h': text += Number(twelveHour, width); break;
            case u'H': text += Number(t.wHour, width); break;
            case u'm': text += Number(t.wMinute, width); break;
            case u's': text += Number(t.wSecond, width); break;
            case u't': text += element.count == 1 ? marker.substr(0, 1) : marker; break;
            default: text += element.text; break;
        }
    }
    return Deliver(text, buffer, capacity);
}

int GetDateFormat(LCID locale, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, char16_t* buffer,
                  int capacity) {
    const LocaleData* data = FindLocale(locale);
    const SYSTEMTIME t = TimeOrNow(time);
    // A date that fails here never reaches the month name lookup, which indexes with wMonth - 1.
    if (data == nullptr || !filetime::IsValidDate(t.wYear, t.wMonth, t.wDay)) return 0;
    const char16_t* chosen = picture;
    if (chosen == nullptr) {
        // The flags matter only without a caller's picture, and the long date wins when both are
        // set.
        chosen = (flags & DATE_LONGDATE) != 0 ? data->longDate
                 : (flags & DATE_YEARMONTH) != 0 ? data->yearMonth
                                                  : data->shortDate;
    }
    // 1970-01-01 was a Thursday.
    const auto dayOfWeek = static_cast<unsigned>(
        ((filetime::DaysFromCivil(t.wYear, t.wMonth, t.wDay) % 7) + 11) % 7);
    std::u16string text;
    for (const Element& element : Split(chosen, u"dMy")) {
        switch (element.letter) {
            case u'd':
                // One or two letters give the number, three the first three letters of the name
                // ("Wed"), four or more the full name. Months follow the same rule.
                if (element.count <= 2) {
                    text += Number(t.wDay, element.count);
                } else {
                    const std::u16string name = kDayNames[dayOfWeek];
                    text += element.count == 3 ? name.substr(0, 3) : name;
                }
                break;
            case u'M':
                if (element.count <= 2) {
                    text += Number(t.wMonth, element.count);
                } else {
                    const std::u16string name = kMonthNames[t.wMonth - 1];
                    text += element.count == 3 ? name.substr(0, 3) : name;
                }
                break;
            case u'y':
                // For 2005, "y" gives "5", "yy" gives "05", and three or more letters give "2005".
                text += element.count <= 2 ? Number(t.wYear % 100u, element.count) : Number(t.wYear, 4);
                break;
            default: text += element.text; break;
        }
    }
    return Deliver(text, buffer, capacity);
}

LCID GetSystemDefaultLCID() { return g_systemLocale.load(); }

namespace locale_simulation {

// The two stores are separate, so a reader on another thread can see the new user locale together
// with the old system one.
void SetDefaultLocales(LCID user, LCID system) {
    g_userLocale.store(user);
    g_systemLocale.store(system);
}

}  // namespace locale_simulation
}  // namespace platform
