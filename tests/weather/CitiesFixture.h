#pragma once
// A device root holding a "cities.db" generated from the shared SQL fixture (with or without its `countries`
// table), fresh registry hives, the en-US system locale, and the process-wide connection closed afterwards.

#include "CitiesDatabase.h"
#include "CitiesDbGenerator.h"
#include "City.h"
#include "CityQueryResult.h"

#include "Registry/RegistryKey.h"
#include "kit/ScopedDeviceRoot.h"
#include "kit/TempRegistry.h"
#include "platform/LocaleFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace weathertest {

inline std::string CitiesSql() {
    std::ifstream input(PARVEL_CITIES_SQL, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), {});
}

inline std::u16string Text(const Bstrlib::BString& text) {
    return std::u16string(text.data(), static_cast<std::size_t>(text.length()));
}

class CitiesFixture {
public:
    explicit CitiesFixture(citiesdb::Countries countries) {
        platform::locale_simulation::SetDefaultLocales(platform::kLocaleEnglishUnitedStates,
                                                       platform::kLocaleEnglishUnitedStates);
        const std::filesystem::path folder = root_.path() / "orvo" / "databases";
        std::filesystem::create_directories(folder);
        citiesdb::Generate(CitiesSql(), folder / "cities.db", countries);
    }
    ~CitiesFixture() { Parvel::Services::CitiesDatabase::Close(); }

    const std::filesystem::path& root() const { return root_.path(); }

    static void SetDword(const char16_t* name, platform::DWORD value) {
        RegistryKey key(platform::HKEY_CURRENT_USER, Bstrlib::BString(u"Software\\Orvo\\Parvel"));
        ASSERT_TRUE(key.SetDWORDValue(Bstrlib::BString(name), value));
    }
    static void SetText(const char16_t* name, const char16_t* value) {
        RegistryKey key(platform::HKEY_CURRENT_USER, Bstrlib::BString(u"Software\\Orvo\\Parvel"));
        ASSERT_TRUE(key.SetStringValue(Bstrlib::BString(name), Bstrlib::BString(value)));
    }

    // The city names (or, for country results, the countries) of a result, in list order.
    template <class Result>
    static std::vector<std::u16string> Names(Result& result, bool countries = false) {
        std::vector<std::u16string> names;
        for (std::uint32_t i = 0; i < result.GetCount(); ++i) {
            const auto* city = result.GetItem(i);
            names.push_back(Text(countries ? city->country : city->cityName));
        }
        return names;
    }

private:
    testkit::TempRegistry registry_;
    testkit::ScopedDeviceRoot root_;
};

}  // namespace weathertest
