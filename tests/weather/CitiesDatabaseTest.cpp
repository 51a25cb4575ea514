#include "CitiesFixture.h"
#include "CityQueryLimit.h"
#include "CitySortBy.h"
#include "CityWhereCondition.h"
#include "SqlExtensions.h"
#include "sqlite3x.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bstrlib::BString;
using citiesdb::Countries;
using Parvel::Services::CitiesDatabase;
using Parvel::Services::CityQueryLimit;
using Parvel::Services::CitySortBy;
using Parvel::Services::CityWhereCondition;
using weathertest::CitiesFixture;
using Names = std::vector<std::u16string>;
using Index = std::array<std::int32_t, 26>;

template <class Body>
std::string MessageOf(Body body) {
    try {
        body();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

Index CountryIndex(const CitiesDatabase& database) {
    Index index{};
    for (int n = 0; n < 26; ++n) index[n] = database.GetCountryLetterIndex(n);
    return index;
}

Index CityIndex(const CitiesDatabase& database) {
    Index index{};
    for (int n = 0; n < 26; ++n) index[n] = database.GetCityLetterIndex(n);
    return index;
}

struct Variant {
    Countries countries;
    Names countryList;
    Index countryLetters;  // A to Z
    std::int32_t focusOfORell;
};

class CitiesBothVariants : public testing::TestWithParam<Variant> {
protected:
    CitiesFixture fixture{GetParam().countries};
};

TEST_P(CitiesBothVariants, CountryListOrderLetterIndexAndFocus) {
    CitiesFixture::SetText(u"Weather_Focus", u"O'Rell Isles");
    CitiesDatabase database;
    database.Open();
    const auto countries = database.GetCountryList();
    EXPECT_EQ(CitiesFixture::Names(*countries, true), GetParam().countryList);
    EXPECT_EQ(CountryIndex(database), GetParam().countryLetters);
    EXPECT_EQ(database.GetFocusIndex(), GetParam().focusOfORell);
}

TEST_P(CitiesBothVariants, CitySearchesIgnoreTheStoredAccentsAndMatchStates) {
    CitiesDatabase database;
    database.Open();
    const auto all = database.SearchCitiesInCountry(BString(), BString(u"Aldoria"));
    // The locale's order: the accented A sorts with the plain A, not after Z.
    EXPECT_EQ(CitiesFixture::Names(*all),
              (Names{u"Aberlin", u"\u00c1vila Nueva", u"Bastide", u"Corvel", u"Mar\u00e9n", u"Z\u00e9lie"}));
    const auto unaccented = database.SearchCitiesInCountry(BString(u"avila"), BString(u"Aldoria"));
    EXPECT_EQ(CitiesFixture::Names(*unaccented), (Names{u"\u00c1vila Nueva"}));
    const auto byState = database.SearchCitiesInCountry(BString(u"Low"), BString(u"Aldoria"));
    EXPECT_EQ(CitiesFixture::Names(*byState), (Names{u"\u00c1vila Nueva", u"Bastide", u"Mar\u00e9n"}));
    EXPECT_EQ(database.SearchCitiesInCountry(BString(u"Aberlin"), BString(u"Dalmoria"))->GetCount(), 0u);
}

TEST_P(CitiesBothVariants, QuotesInPatternsCountriesAndFocusAreText) {
    CitiesDatabase database;
    database.Open();
    EXPECT_EQ(CitiesFixture::Names(*database.SearchCitiesInCountry(BString(u"O'Neill"), BString(u"Norvale"))),
              (Names{u"O'Neill's Crossing"}));
    EXPECT_EQ(CitiesFixture::Names(*database.SearchCitiesInCountry(BString(u"Le \"Grand"), BString(u"\u00c9meraude"))),
              (Names{u"Le \"Grand\" Pr\u00e9"}));
    EXPECT_EQ(CitiesFixture::Names(*database.SearchCitiesInCountry(BString(u"Port"), BString(u"O'Rell Isles"))),
              (Names{u"Port O'Rell"}));
    EXPECT_EQ(CitiesFixture::Names(*database.SearchCountries(BString(u"O'R")), true), (Names{u"O'Rell Isles"}));
    EXPECT_EQ(database.SearchCitiesInCountry(BString(u"'"), BString(u"Norvale"))->GetCount(), 0u);
}

TEST_P(CitiesBothVariants, AnUnknownFocusLeavesTheFocusIndexAlone) {
    CitiesFixture::SetText(u"Weather_Focus", u"Atlantis");
    CitiesDatabase database;
    database.Open();
    database.GetCountryList();
    EXPECT_EQ(database.GetFocusIndex(), -1);
}

TEST_P(CitiesBothVariants, DisablingRandomAccessLeavesBothIndexesEmpty) {
    CitiesFixture::SetDword(u"Weather_DisableRandomAccess", 1);
    CitiesDatabase database;
    database.Open();
    database.GetCountryList();
    database.SearchCitiesInCountry(BString(), BString(u"Dalmoria"));
    EXPECT_EQ(CountryIndex(database), Index{});
    EXPECT_EQ(CityIndex(database), Index{});
}

// In the table, Norvale 0, Aldoria 1, Zandar 2, Émeraude 3, Dalmoria 4, Ferrant 5, Kestria 6, O'Rell Isles 7.
// "É" is no "E" to LIKE, so E repeats D.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CitiesBothVariants,
    testing::Values(
        Variant{Countries::Keep,
                {u"Norvale", u"Aldoria", u"Zandar", u"\u00c9meraude", u"Dalmoria", u"Ferrant", u"Kestria",
                 u"O'Rell Isles"},
                {1, 1, 1, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 2},
                7},
        Variant{Countries::Drop,
                {u"Aldoria", u"Dalmoria", u"\u00c9meraude", u"Ferrant", u"Kestria", u"Norvale", u"O'Rell Isles",
                 u"Zandar"},
                {0, 0, 0, 1, 1, 3, 3, 3, 3, 3, 4, 4, 4, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7},
                6}),
    [](const testing::TestParamInfo<Variant>& info) {
        return info.param.countries == Countries::Keep ? std::string("WithCountries") : std::string("CitiesOnly");
    });

class Cities : public testing::Test {
protected:
    CitiesFixture fixture{Countries::Keep};
};

TEST_F(Cities, ACountryOfBAndDCitiesLeadsEachMissingLetterToThePreviousOne) {
    // A:0 (nothing before it), B: the first B city by code unit (Bralin), C: as B, D: Dellow, E to Z: as D.
    struct Case {
        platform::DWORD disableSort;
        Names list;
        std::int32_t b;
        std::int32_t d;
    };
    const Case cases[] = {
        {0, {u"Bralin", u"Brosk", u"Dellow", u"Dunmere"}, 0, 2},
        {1, {u"Dunmere", u"Dellow", u"Brosk", u"Bralin"}, 3, 1},
    };
    for (const Case& c : cases) {
        CitiesFixture::SetDword(u"Weather_DisaleSort", c.disableSort);
        CitiesDatabase database;
        database.Open();
        const auto cities = database.SearchCitiesInCountry(BString(), BString(u"Dalmoria"));
        EXPECT_EQ(CitiesFixture::Names(*cities), c.list);
        Index expected{};
        expected.fill(c.d);
        expected[0] = 0;
        expected[1] = c.b;
        expected[2] = c.b;
        EXPECT_EQ(CityIndex(database), expected);
        for (const std::int32_t n : {26, 27, 1000, -1}) EXPECT_EQ(database.GetCityLetterIndex(n), 0) << n;
        // A search without a country keeps the index.
        database.SearchCitiesInCountry(BString(u"Z"), BString());
        EXPECT_EQ(CityIndex(database), expected);
    }
}

TEST_F(Cities, ItemsAreReadOnceAndAnIdAboveThirtyTwoBitsReadsItsOwnRow) {
    CitiesDatabase database;
    database.Open();
    CityWhereCondition code;
    code.SetCondition(BString(u"accuweatherCode"), Parvel::database::Operator::Equals, BString(u"PV-ZA-999"));
    CityQueryLimit one;
    one.SetLimit(BString(u"1"));
    const auto found = database.Select(&code, nullptr, &one);
    ASSERT_EQ(found->GetCount(), 1u);
    CitiesDatabase::City* city = found->GetItem(0);
    EXPECT_EQ(city->id, 4294967300);
    EXPECT_EQ(weathertest::Text(city->cityName), u"Zenith Heights");
    EXPECT_EQ(weathertest::Text(city->state), u"South");
    EXPECT_EQ(weathertest::Text(city->country), u"Zandar");
    EXPECT_EQ(weathertest::Text(city->accuweatherCode), u"PV-ZA-999");
    EXPECT_EQ(found->GetItem(0), city);
    EXPECT_EQ(MessageOf([&] { found->GetItem(found->GetCount()); }), "Index out of bounds.");
}

TEST_F(Cities, SelectChainsConditionsAndRefusesAnUnsortedLimit) {
    CitiesDatabase database;
    database.Open();
    auto name = boost::shared_ptr<CityWhereCondition>(new CityWhereCondition);
    auto country = boost::shared_ptr<CityWhereCondition>(new CityWhereCondition);
    name->SetCondition(BString(u"cityName"), Parvel::database::Operator::Like, BString(u"Ker%"));
    country->SetCondition(BString(u"country"), Parvel::database::Operator::Like, BString(u"Ker%"));
    name->Or(country);
    CitySortBy byId;
    byId.SetSortColumn(BString(u"id"));
    CityQueryLimit limit;
    limit.SetLimit(BString(u"15"));
    EXPECT_EQ(MessageOf([&] { database.Select(name.get(), nullptr, &limit); }),
              "Don't use a limit without setting a sort order.. it causes undefined results.");
    name->SetCondition(BString(u"cityName"), Parvel::database::Operator::Like, BString(u"K%"));
    country->SetCondition(BString(u"country"), Parvel::database::Operator::Like, BString(u"Fer%"));
    limit.SetLimit(BString(u"6"));
    EXPECT_EQ(CitiesFixture::Names(*database.Select(name.get(), &byId, &limit)),
              (Names{u"Faro Alto", u"F\u00e8rmo", u"Gallow", u"Hadley", u"Ferris", u"Kessel"}));
    CitySortBy bySortOrder;
    bySortOrder.SetSortColumn(BString(u"sortOrder"));
    EXPECT_EQ(MessageOf([&] { database.Select(nullptr, &bySortOrder, nullptr); }),
              "Sort order should not be sortOrder");
    EXPECT_EQ(database.Select(nullptr, nullptr, nullptr)->GetCount(), 35u);
}

TEST_F(Cities, QueryDescriptionsRefuseWhatTheyCannotExpress) {
    CityWhereCondition condition;
    CitySortBy sort;
    CityQueryLimit limit;
    const BString column(u"cityName");
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"Precondition failure.",
         [&] { condition.SetCondition(BString(), Parvel::database::Operator::Equals, BString(u"x")); }},
        {"Precondition failure.", [&] { condition.SetCondition(column, Parvel::database::Operator::Equals, BString()); }},
        {"Invalid condition value type", [&] { condition.SetCondition(column, Parvel::database::Operator::Equals, true); }},
        {"Invalid condition value type",
         [&] { condition.SetCondition(column, Parvel::database::Operator::Equals, boost::gregorian::date(2020, 1, 1)); }},
        {"Invalid parameter", [&] { sort.SetSortColumn(BString()); }},
        {"Don't sort by cityName, sort by id (due to localization).", [&] { sort.SetSortColumn(column); }},
        {"Invalid parameter", [&] { limit.SetLimit(BString()); }},
    };
    for (const auto& [message, body] : cases) EXPECT_EQ(MessageOf(body), message);
    condition.SetCondition(BString(u"id"), Parvel::database::Operator::GT, std::int32_t{-12});
    EXPECT_EQ(weathertest::Text(condition.GetValue()), u"-12");
}

TEST_F(Cities, QueriesBeforeOpenAndAMissingFileThrowDatabaseErrors) {
    CitiesDatabase database;
    EXPECT_EQ(MessageOf([&] { database.Select(nullptr, nullptr, nullptr); }), "database is not open");
    EXPECT_EQ(MessageOf([&] { database.GetCountryList(); }), "database is not open");
    EXPECT_EQ(MessageOf([&] { database.SearchCitiesInCountry(BString(), BString(u"Zandar")); }),
              "database is not open");
    std::filesystem::remove_all(fixture.root() / "orvo");
    EXPECT_THROW(database.Open(), sqlite3x::database_error);
    EXPECT_EQ(database.Insert(boost::shared_ptr<CitiesDatabase::City>(new CitiesDatabase::City)),
              Parvel::database::DatabaseOperationResult::InvalidOperation);
}

TEST(CitiesExtensions, StripDiacriticsAndTheSortCollation) {
    platform::locale_simulation::SetDefaultLocales(platform::kLocaleEnglishUnitedStates,
                                                   platform::kLocaleEnglishUnitedStates);
    sqlite3x::connection db;
    db.open(u":memory:");
    Parvel::Services::RegisterCitiesExtensions(db.handle());
    const auto text = [&](const BString& sql) {
        sqlite3x::command query(db, sql);
        sqlite3x::reader row = query.execute_reader();
        EXPECT_TRUE(row.read());
        return weathertest::Text(row.get_text(0));
    };
    EXPECT_EQ(text(BString(u"select stripdiacritics('\u00c1vila \u0141odzin Z\u00fcrnau ma\u0301s');")),
              u"Avila \u0141odzin Zurnau mas");
    EXPECT_EQ(text(BString(u"select stripdiacritics(NULL);")), u"");
    const std::u16string limit(511, u'\u00e9');
    EXPECT_EQ(text(BString(u"select stripdiacritics('") + BString(limit.c_str()) + u"');"), std::u16string(511, u'e'));
    EXPECT_THROW(text(BString(u"select stripdiacritics('") + BString(limit.c_str()) + u"e');"),
                 sqlite3x::database_error);

    // Only the first 255 units of each key count.
    const std::u16string prefix(255, u'a');
    EXPECT_EQ(text(BString(u"select '") + BString(prefix.c_str()) + u"b' = '" + BString(prefix.c_str()) +
                   u"c' collate sort;"),
              u"1");
    EXPECT_EQ(text(BString(u"select 'b' < '\u00e1' collate sort;")), u"0");
}

}  // namespace
