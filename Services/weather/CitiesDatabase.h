#pragma once
// CitiesDatabase: the read-only database of the cities the weather page offers, one process-wide connection
// opened at start-up and shared by every object and every result. Each object keeps its own letter indexes
// (for each letter A to Z, the position in the shown list where it starts) and focus index (the position of
// the preferred country). Results read only ids up front and each item on first use. UI thread only.

#include "DatabaseTypes.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace Bstrlib {
class BString;
}

namespace sqlite3x {
class connection;
}

namespace Parvel::Services {

class CityWhereCondition;
class CitySortBy;
class CityQueryLimit;

class CitiesDatabase {
public:
    struct City;
    class QueryResult;
    class CountryQueryResult;
    using LetterIndex = std::vector<std::int32_t>;

    // Reads "Weather_DisableRandomAccess"; does not touch the database.
    CitiesDatabase();
    virtual ~CitiesDatabase();

    // Opens "cities.db" in the program's folder as the process-wide connection (replacing an earlier one),
    // registers the "sort" collation and the "stripdiacritics" function, and warms the common queries with
    // this object. Throws sqlite3x::database_error.
    void Open();
    // Drops the process-wide connection (results made so far keep it alive); queries then throw
    // "database is not open".
    static void Close();

    // The ids of the cities matching the condition chain, in the sort column's order. Each argument may be
    // null. Throws std::exception for a malformed query, sqlite3x::database_error for SQLite's failures.
    virtual boost::intrusive_ptr<QueryResult> Select(const CityWhereCondition* condition, const CitySortBy* sort,
                                                     const CityQueryLimit* limit);
    // The database is read-only: both release the item and answer InvalidOperation.
    virtual database::DatabaseOperationResult Insert(boost::shared_ptr<City> item);
    virtual database::DatabaseOperationResult Delete(boost::shared_ptr<City> item);

    // Every country; updates the focus index and, once per object, the country letter index.
    boost::intrusive_ptr<CountryQueryResult> GetCountryList();
    // The countries whose name begins with the pattern.
    boost::intrusive_ptr<CountryQueryResult> SearchCountries(const Bstrlib::BString& pattern);
    // The cities of the country whose accent-free name, or whose state, begins with the pattern; rebuilds the
    // city letter index when a country is given.
    boost::intrusive_ptr<QueryResult> SearchCitiesInCountry(const Bstrlib::BString& pattern,
                                                             const Bstrlib::BString& country);

    // Entry n (0 for A to 25 for Z) of an index, or 0 when n is not below its size.
    std::int32_t GetCountryLetterIndex(std::int32_t n) const;
    std::int32_t GetCityLetterIndex(std::int32_t n) const;
    // Whether n is below the city letter index's size (the index of the last city search has an entry for n).
    bool IsInCityLetterIndex(std::int32_t n) const;
    // -1 until GetCountryList finds the "Weather_Focus" country.
    std::int32_t GetFocusIndex() const { return m_FocusIndex; }

private:
    // The process-wide connection; throws "database is not open" before Open.
    static const boost::shared_ptr<sqlite3x::connection>& OpenConnection();
    void BuildCountryLetterIndex(const std::vector<std::int64_t>& list);
    void BuildCityLetterIndex(const std::vector<std::int64_t>& list, const Bstrlib::BString& country);

    boost::shared_ptr<LetterIndex> m_CountryLetterIndex = boost::shared_ptr<LetterIndex>(new LetterIndex);
    boost::shared_ptr<LetterIndex> m_CityLetterIndex = boost::shared_ptr<LetterIndex>(new LetterIndex);
    std::int32_t m_FocusIndex = -1;
    std::uint32_t m_DisableRandomAccess = 0;

    static boost::shared_ptr<sqlite3x::connection> s_Connection;
    static bool s_HasCountriesTable;
};

}  // namespace Parvel::Services
