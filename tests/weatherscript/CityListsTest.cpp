// The weather page's city lists as its scripts use them: the searches and their overloads, the letter indexes,
// and the country list realised in a list view through LibraryGeneratorCity, over the shared cities fixture.

#include "WeatherListsFixture.h"

#include "kit/DebugOutputCapture.h"

namespace {

using CityListsTest = weatherscript::WeatherListsFixture;

// Lua's error text may begin with the place it was raised, so `fails` compares only the end of it.
// The methods are passed to it as plain functions, with `service` or `all` as an explicit first
// argument. A count of 40 is more than the 35 cities, so that search is not cut short, and index
// 35 is the first one past its end.
TEST_F(CityListsTest, SearchesAndTheirOverloads) {
    EXPECT_EQ(Run(R"(
        local function fails(message, f, ...)
            local ok, err = pcall(f, ...)
            eq(ok, false, message)
            eq(err:sub(-#message), message)
        end
        local all = service:SearchCities("", 40)
        eq(swig_type(all), "Parvel::Services::CitiesDatabase::QueryResult *")
        eq(all:GetCount(), 35, "every city of the fixture, fewer than 40")
        eq(service:SearchCities(""):GetCount(), 15, "15 without a count")
        eq(service:SearchCities("Ab"):GetItem(0).cityName, "Aberlin")
        eq(service:SearchCities("Ferrant", 40):GetCount(), 5, "a country's name matches its cities")
        fails("No matching function for overloaded 'AccuWeather_SearchCities'", service.SearchCities, service)
        fails("No matching function for overloaded 'AccuWeather_SearchCities'", service.SearchCities, service, "", 1, 2)
        fails("Index out of bounds.", all.GetItem, all, 35)

        local counted = service:SearchCitiesInCountry("", "Ferrant", 5)
        eq(counted:GetCount(), service:SearchCitiesInCountry("", "Ferrant"):GetCount(), "the count has no effect")
        eq(counted:GetCount(), 5)
        fails("No matching function for overloaded 'AccuWeather_SearchCitiesInCountry'",
              service.SearchCitiesInCountry, service, "")

        local countries = service:SearchCountries("Ka")
        eq(swig_type(countries), "Parvel::Services::CitiesDatabase::CountryQueryResult *")
        eq(countries:GetCount(), 0)
        eq(service:SearchCountries("Ke"):GetItem(0).country, "Kestria")
    )"),
              "");
}

// No variable holds the search result, so collectgarbage may free it while `city` is still in use;
// the item must not depend on it. An unknown code gives a city with an empty name rather than nil.
// The id reaches the script as an `__int64 *` object, not as a number, and such an object can be
// assigned to another city's id.
TEST_F(CityListsTest, AnItemOutlivesItsResult) {
    EXPECT_EQ(Run(R"(
        local city = service:SearchCities("Ab"):GetItem(0)
        collectgarbage()
        eq(city.cityName, "Aberlin")
        eq(city.accuweatherCode, "PV-AL-001")
        local found = service:GetCityFromCode("PV-AL-001")
        eq(found.cityName, "Aberlin", "the found city")
        local other = service:GetCityFromCode("no such code")
        eq(other.cityName, "")
        other.id = found.id
        eq(swig_type(other.id), "__int64 *")
    )"),
              "");
}

// A country whose cities begin only with B and D: C shares B's position and E shares D's.
TEST_F(CityListsTest, TheCityLetterIndexTracesTheLettersItHas) {
    // Has to exist before the script runs, because the trace is written while the letters are
    // looked up.
    testkit::DebugOutputCapture output;
    // The search comes first because GetCityLetterIndex takes no country of its own. Letters 0 to
    // 4 are A to E: B starts at Bralin, position 0, and D at Dellow, position 2. A, which comes
    // before any city, also gives 0.
    EXPECT_EQ(Run(R"(
        local cities = service:SearchCitiesInCountry("", "Dalmoria")
        eq(cities:GetItem(0).cityName, "Bralin")
        eq(cities:GetItem(2).cityName, "Dellow")
        local letters = {}
        for n = 0, 4 do letters[#letters + 1] = service:GetCityLetterIndex(n) end
        eq(table.concat(letters, ","), "0,0,0,2,2")
    )"),
              "");
    // Letter 3 is D, the second letter the country really has.
    EXPECT_NE(output.utf8().find("[InitCityLetterIndex] - GetCityLetterIndex nLetterOrder: (3)\r\n"),
              std::string::npos);
    // Empties the capture so that the check below sees only what the next two calls write.
    output.clear();
    // Letters run from 0 to 25, so 26 and -1 lie just outside at either end; both return 0 instead
    // of raising an error.
    EXPECT_EQ(Run("eq(service:GetCityLetterIndex(26), 0) eq(service:GetCityLetterIndex(-1), 0)"), "");
    EXPECT_EQ(output.utf8(), "") << "letters outside the index are not traced";
}

// The handler is connected before the list gets the generator, so no created row is missed.
// Dropping `g` and `countries` and collecting garbage then leaves the list as the one that must
// keep the generator and its collection alive. Script arrays start at 1 and collections at 0,
// hence `i - 1`. The countries are not in alphabetical order: Norvale, Aldoria, Zandar come first.
// `kept` holds the first city handed to the handler and is read again after the generator has been
// released.
TEST_F(CityListsTest, TheCountryListInAListView) {
    EXPECT_EQ(Run(R"(
        local countries = service:GetCountryList()
        eq(countries:GetCount(), 8, "ICollectionNotify's member")
        eq(countries:GetItem(1).country, "Aldoria", "the countries' own order")
        local g = LibraryGeneratorCity(countries, movie, "home", 3)
        eq(swig_type(g), "ondrel::LibraryGenerator< Parvel::Services::CitiesDatabase::City > *")
        local shown, kept = {}, nil
        g.ItemCreated:connect(function(city, item)
            shown[#shown + 1] = city.country
            eq(swig_type(item), "ondrel::IListItem *", "the list item")
            kept = kept or city
        end)
        list:SetGenerator(g)
        g, countries = nil, nil
        collectgarbage()
        list:SetLayout(rows())
        step(2)
        eq(#shown >= 5, true, "a screenful of rows")
        for i, name in ipairs(shown) do
            eq(name, list:GetGenerator().Collection:GetItem(i - 1).country, "realised in list order")
        end
        local generator = list:GetGenerator()
        eq(swig_type(generator), "ondrel::LibraryGenerator< Parvel::Services::CitiesDatabase::City > *")
        eq(generator:GetData(2).country, "Zandar")
        eq(generator:GetDataForItem(generator:GetItem(0)).country, "Norvale")
        eq(swig_type(generator.Collection), "ICollection< Parvel::Services::CitiesDatabase::City > *")
        list:SetGenerator(nil)
        generator = nil
        collectgarbage()
        eq(kept.country, "Norvale", "a handler's city is its own")
    )"),
              "");
}

// The count follows whichever collection is set: 1 for the search, 4 for Kestria's cities, and 0
// once the collection is nil, when the property reads back as nil as well. The temporary results
// have no other holder in the script, so the generator has to keep its collection alive itself.
TEST_F(CityListsTest, AGeneratorFollowsAnotherCollection) {
    EXPECT_EQ(Run(R"(
        local g = LibraryGeneratorCity(service:SearchCities("Ab"), movie, "home", 3)
        eq(g:GetCount(), 1)
        g.Collection = service:SearchCitiesInCountry("", "Kestria")
        eq(g:GetCount(), 4)
        eq(g:GetData(0).cityName, "Kéla", "in the accent-free order")
        g:SetCollectionSwig(nil)
        eq(g.Collection, nil)
        eq(g:GetCount(), 0)
    )"),
              "");
}

}  // namespace
