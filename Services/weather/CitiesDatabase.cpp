/*
 * Runs the city and country queries on one static connection and hands back lists of ids, whose
 * rows the result objects read later. Open has to come first, because the queries take the
 * connection from OpenConnection, which throws without one. Open also notes whether a countries
 * table exists, and that flag decides which SQL the country list uses and which table its ids
 * belong to. The country list and the city search also refresh this object's focus and letter
 * indexes, which the getters at the end read without touching the database.
 */
#include "CitiesDatabase.h"

#include "CityQueryResult.h"
#include "CityQueryLimit.h"
#include "CitySortBy.h"
#include "CityWhereCondition.h"
#include "LetterIndex.h"
#include "SqlExtensions.h"
#include "sqlite3x.h"

#include "Registry/RegistryKey.h"
#include "platform/DevicePath.h"
#include "tarnwell/URL.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace Parvel::Services {

void* CitiesDatabase::City::s_pvSwigType = nullptr;

using Bstrlib::BString;
using Ids = CitiesDatabase::QueryResult::Ids;

boost::shared_ptr<sqlite3x::connection> CitiesDatabase::s_Connection;
// Set by Open. It must agree with the ids handed to CountryQueryResult, since an id from countries
// and one from cities name different rows.
bool CitiesDatabase::s_HasCountriesTable = false;

namespace {

const char16_t kSettingsKey[] = u"Software\\Orvo\\Parvel";

// Settings are read afresh at each use: the user may change them between two searches.
std::uint32_t ReadDword(const char16_t* name, std::uint32_t fallback) {
    RegistryKey key(platform::HKEY_CURRENT_USER, BString(kSettingsKey));
    platform::DWORD value = 0;
    // A value that cannot be read yields the fallback, so a missing setting is no error.
    return key.GetDWORDValue(BString(name), value) ? value : fallback;
}

BString ReadText(const char16_t* name) {
    RegistryKey key(platform::HKEY_CURRENT_USER, BString(kSettingsKey));
    BString text;
    return key.GetStringValue(BString(name), text) ? text : BString();
}

// Runs a query whose parameters are already bound and drains it. No rows gives an empty vector,
// not null, which QueryResult's constructor requires.
boost::shared_ptr<Ids> ReadIds(sqlite3x::command& query) {
    boost::shared_ptr<Ids> ids(new Ids);
    sqlite3x::reader rows = query.execute_reader();
    while (rows.read()) ids->push_back(rows.get_int64(0));
    return ids;
}

const char16_t* OperatorText(database::Operator op) {
    switch (op) {
        case database::Operator::Equals: return u"==";
        case database::Operator::DoesNotEqual: return u"!=";
        case database::Operator::Like: return u"LIKE";
        case database::Operator::LT: return u"<";
        case database::Operator::GT: return u">";
        case database::Operator::LTE: return u"<=";
        case database::Operator::GTE: return u">=";
    }
    // Reached only by a value outside the listed operators, such as one cast from an integer.
    throw std::runtime_error("Invalid operator.");
}

}  // namespace

// Read once per object, so a later change of this setting affects only objects made afterwards.
// Any value but 0 turns the building of both letter indexes off.
CitiesDatabase::CitiesDatabase() : m_DisableRandomAccess(ReadDword(u"Weather_DisableRandomAccess", 0)) {}

CitiesDatabase::~CitiesDatabase() = default;

const boost::shared_ptr<sqlite3x::connection>& CitiesDatabase::OpenConnection() {
    if (s_Connection == nullptr || !s_Connection->is_open()) throw sqlite3x::database_error("database is not open");
    return s_Connection;
}

void CitiesDatabase::Open() {
    const BString devicePath =
        tarnwell::URL::MakeAbsolute(tarnwell::URL::GetCurrentModuleUrl(), tarnwell::URL(u"orvo\\databases\\cities.db"))
            .ToString();
    const auto hostPath = platform::HostPath(std::u16string_view(devicePath.data(), devicePath.length()));
    if (!hostPath) throw sqlite3x::database_error("unable to open database");
    boost::shared_ptr<sqlite3x::connection> connection(new sqlite3x::connection);
    connection->open(hostPath->u16string().c_str());
    // Assigned only after open has returned, so a failure up to here leaves the earlier connection
    // in use.
    s_Connection = connection;

    // Has to precede the warming queries below, which already use the sort collation and
    // stripdiacritics.
    RegisterCitiesExtensions(connection->handle());
    sqlite3x::command countries(
        *connection, u"select count(*) from sqlite_master where type in ('table', 'view') and name = 'countries'");
    // Has to be known before GetCountryList, which picks its SQL by it.
    s_HasCountriesTable = countries.execute_int64().value_or(0) == 1;

    // The results are dropped, but this object keeps the focus index and country letter index. The
    // empty country in the second call leaves the city letter index alone.
    GetCountryList();
    SearchCitiesInCountry(BString(), BString());
}

void CitiesDatabase::Close() { s_Connection.reset(); }

boost::intrusive_ptr<CitiesDatabase::QueryResult> CitiesDatabase::Select(const CityWhereCondition* condition,
                                                                         const CitySortBy* sort,
                                                                         const CityQueryLimit* limit) {
    const boost::shared_ptr<sqlite3x::connection> connection = OpenConnection();
    // Values never enter the SQL text, only a placeholder each. A chain of country Equals X, then
    // And state Like Y%, becomes "country == ? AND state LIKE ?", with X and Y% collected in that
    // order.
    BString where;
    std::vector<const BString*> values;
    for (const CityWhereCondition* step = condition; step != nullptr;) {
        where += step->GetColumn() + u" " + OperatorText(step->GetOperator()) + u" ?";
        // Points into the caller's condition objects, so the chain must stay alive and unchanged
        // until the values are bound.
        values.push_back(&step->GetValue());
        if (step->GetAnd() != nullptr) {
            where += u" AND ";
            step = step->GetAnd();
        } else if (step->GetOr() != nullptr) {
            where += u" OR ";
            step = step->GetOr();
        } else {
            step = nullptr;
        }
    }
    BString sql(u"SELECT id FROM cities");
    if (where.length() > 0) sql += u" WHERE " + where;
    if (sort != nullptr) {
        if (sort->GetSortColumn() == u"sortOrder") throw std::runtime_error("Sort order should not be sortOrder");
        sql += u" ORDER BY " + sort->GetSortColumn();
    }
    if (limit != nullptr) {
        // Without an order, which rows a limit keeps is undefined, so only the exact text 1 is let
        // through, for callers content with any one match.
        if (sort == nullptr && limit->GetLimit() != u"1") {
            throw std::runtime_error("Don't use a limit without setting a sort order.. it causes undefined results.");
        }
        // Bound like the values: a limit that is no number fails the statement instead of extending it.
        sql += u" LIMIT ?";
    }
    sql += u";";

    sqlite3x::command query(*connection, sql);
    // SQLite numbers parameters from 1. The limit's placeholder comes last in the text, so after
    // two conditions it is bound as number 3.
    int index = 1;
    for (const BString* value : values) query.bind(index++, *value);
    if (limit != nullptr) query.bind(index, limit->GetLimit());
    return new QueryResult(connection, ReadIds(query));
}

database::DatabaseOperationResult CitiesDatabase::Insert(boost::shared_ptr<City> item) {
    // Releases only this function's own reference; the caller's copies keep the city alive.
    item.reset();
    return database::DatabaseOperationResult::InvalidOperation;
}

database::DatabaseOperationResult CitiesDatabase::Delete(boost::shared_ptr<City> item) {
    item.reset();
    return database::DatabaseOperationResult::InvalidOperation;
}

boost::intrusive_ptr<CitiesDatabase::CountryQueryResult> CitiesDatabase::GetCountryList() {
    const boost::shared_ptr<sqlite3x::connection> connection = OpenConnection();
    // Each country stands for itself by its smallest city id, here and in the letter index alike.
    sqlite3x::command all(*connection, s_HasCountriesTable
                                           ? u"SELECT id FROM countries;"
                                           : u"SELECT min(id) FROM cities GROUP BY country order by country collate sort;");
    const boost::shared_ptr<Ids> list = ReadIds(all);

    // The lookup must pick the same id the list holds for that country, hence min(id) here as well
    // when the ids come from cities.
    const BString focus = ReadText(u"Weather_Focus");
    if (focus.length() > 0) {
        // The row that stands for the country in the list.
        sqlite3x::command find(*connection, s_HasCountriesTable
                                                ? u"SELECT id FROM countries WHERE country = ? ORDER BY id DESC LIMIT 1;"
                                                : u"SELECT min(id) FROM cities WHERE country = ? GROUP BY country;");
        find.bind(1, focus);
        if (const std::optional<std::int64_t> id = find.execute_int64()) {
            const auto found = std::find(list->begin(), list->end(), *id);
            // Stores the position in the list, not the id: with ids 40, 7, 12 and a match on 7 the
            // focus index becomes 1.
            if (found != list->end()) m_FocusIndex = static_cast<std::int32_t>(found - list->begin());
        }
    }
    // The index starts out empty, so once it has entries later calls skip the work.
    if (m_DisableRandomAccess == 0 && m_CountryLetterIndex->empty()) BuildCountryLetterIndex(*list);
    return new CountryQueryResult(connection, list, s_HasCountriesTable);
}

boost::intrusive_ptr<CitiesDatabase::CountryQueryResult> CitiesDatabase::SearchCountries(const BString& pattern) {
    const boost::shared_ptr<sqlite3x::connection> connection = OpenConnection();
    // Reads cities even when a countries table exists, so the ids are city ids and the result is
    // told false.
    sqlite3x::command query(*connection, u"SELECT min(id) FROM cities WHERE country LIKE ? GROUP BY country;");
    query.bind(1, pattern + u"%");
    return new CountryQueryResult(connection, ReadIds(query), false);
}

boost::intrusive_ptr<CitiesDatabase::QueryResult> CitiesDatabase::SearchCitiesInCountry(const BString& pattern,
                                                                                        const BString& country) {
    const boost::shared_ptr<sqlite3x::connection> connection = OpenConnection();
    // Only the value 1 drops the ORDER BY; a missing setting or any other number keeps the
    // collated order.
    const bool unsorted = ReadDword(u"Weather_DisaleSort", 0) == 1;
    sqlite3x::command query(
        *connection,
        unsorted ? u"SELECT id FROM cities WHERE country = ? AND (stripdiacritics(cityName) LIKE ? OR state LIKE ?);"
                 : u"SELECT id FROM cities WHERE country = ? AND (stripdiacritics(cityName) LIKE ? OR state LIKE ?) "
                   u"order by cityName collate sort;");
    // The pattern San becomes San%, bound twice because either the name or the state may match.
    const BString prefix = pattern + u"%";
    query.bind(1, country);
    query.bind(2, prefix);
    query.bind(3, prefix);
    const boost::shared_ptr<Ids> ids = ReadIds(query);
    // The index holds positions in exactly this list, so each search within a country replaces it.
    // Without a country the previous index stays.
    if (m_DisableRandomAccess == 0 && country.length() > 0) BuildCityLetterIndex(*ids, country);
    return new QueryResult(connection, ids);
}

void CitiesDatabase::BuildCountryLetterIndex(const std::vector<std::int64_t>& list) {
    sqlite3x::command first(*OpenConnection(),
                            s_HasCountriesTable
                                ? u"SELECT id FROM countries WHERE country LIKE ? limit 1;"
                                : u"SELECT min(id) FROM cities where country LIKE ? GROUP BY country order by country limit 1;");
    // The 1 is the number of the placeholder still unbound in the statement. The new index is
    // assigned only once it is complete, so an exception keeps the old one.
    m_CountryLetterIndex = boost::shared_ptr<LetterIndex>(new LetterIndex(BuildLetterIndex(first, 1, list)));
}

void CitiesDatabase::BuildCityLetterIndex(const std::vector<std::int64_t>& list, const BString& country) {
    sqlite3x::command first(*OpenConnection(),
                            u"SELECT id FROM cities WHERE country = ? AND cityName LIKE ? ORDER BY cityName limit 1;");
    // The country takes placeholder 1 for all letters, which leaves number 2 for the letter and
    // explains the 2 passed below.
    first.bind(1, country);
    m_CityLetterIndex = boost::shared_ptr<LetterIndex>(new LetterIndex(BuildLetterIndex(first, 2, list)));
}

// An answer of 0 is also a real position, the top of the list, so it does not tell a caller that n
// was out of range.
std::int32_t CitiesDatabase::GetCountryLetterIndex(std::int32_t n) const {
    return n >= 0 && static_cast<std::size_t>(n) < m_CountryLetterIndex->size() ? (*m_CountryLetterIndex)[n] : 0;
}

std::int32_t CitiesDatabase::GetCityLetterIndex(std::int32_t n) const {
    return IsInCityLetterIndex(n) ? (*m_CityLetterIndex)[n] : 0;
}

// Lets a caller tell a real 0 from the 0 that GetCityLetterIndex gives for a missing entry.
bool CitiesDatabase::IsInCityLetterIndex(std::int32_t n) const {
    return n >= 0 && static_cast<std::size_t>(n) < m_CityLetterIndex->size();
}

}  // namespace Parvel::Services
