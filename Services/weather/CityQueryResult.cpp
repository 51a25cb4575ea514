/*
 * Turns lists of ids into City records on demand. GetItem checks the index, looks in the cache and
 * calls the virtual ReadItem on a miss, so the country variant changes only which row and columns
 * are read.
 */
#include "CityQueryResult.h"

#include "sqlite3x.h"

#include <stdexcept>
#include <utility>

namespace Parvel::Services {

CitiesDatabase::QueryResult::QueryResult(boost::shared_ptr<sqlite3x::connection> connection,
                                         boost::shared_ptr<Ids> ids)
    : m_Connection(std::move(connection)), m_Ids(std::move(ids)) {
    // Tests the members because the parameters have already been moved from.
    if (m_Connection == nullptr || m_Ids == nullptr) throw std::runtime_error("Precondition failure.");
}

std::uint32_t CitiesDatabase::QueryResult::GetCount() { return static_cast<std::uint32_t>(m_Ids->size()); }

CitiesDatabase::City* CitiesDatabase::QueryResult::GetItem(std::uint32_t index) {
    if (index >= m_Ids->size()) throw std::runtime_error("Index out of bounds.");
    // Creates an empty slot for a new index. The slot owns its City through a pointer, so
    // addresses handed out earlier survive the map's growth.
    std::unique_ptr<City>& cached = m_Items[index];
    if (cached == nullptr) {
        auto city = std::make_unique<City>();
        if (!ReadItem((*m_Ids)[index], *city)) {
            // Removes the empty slot again, so a failed index leaves nothing cached and the next
            // request queries afresh.
            m_Items.erase(index);
            throw std::runtime_error("Invalid ID.");
        }
        cached = std::move(city);
    }
    return cached.get();
}

bool CitiesDatabase::QueryResult::ReadItem(std::int64_t id, City& city) {
    // The id is bound whole: ids beyond 32 bits name their own rows.
    sqlite3x::command query(*m_Connection,
                            u"SELECT cityName,country,accuweatherCode,state FROM cities WHERE id = ?;");
    query.bind(1, id);
    sqlite3x::reader row = query.execute_reader();
    // Returns before the city is touched when the row is missing.
    if (!row.read()) return false;
    city.id = id;
    city.cityName = row.get_text(0);
    city.country = row.get_text(1);
    city.accuweatherCode = row.get_text(2);
    city.state = row.get_text(3);
    return true;
}

CitiesDatabase::CountryQueryResult::CountryQueryResult(boost::shared_ptr<sqlite3x::connection> connection,
                                                       boost::shared_ptr<Ids> ids, bool readsCountries)
    : QueryResult(std::move(connection), std::move(ids)), m_ReadsCountries(readsCountries) {}

// Fills only id and country; the other texts stay empty.
bool CitiesDatabase::CountryQueryResult::ReadItem(std::int64_t id, City& city) {
    sqlite3x::command query(Connection(), m_ReadsCountries ? u"SELECT country FROM countries WHERE id = ?;"
                                                           : u"SELECT country FROM cities WHERE id = ?;");
    query.bind(1, id);
    sqlite3x::reader row = query.execute_reader();
    if (!row.read()) return false;
    city.id = id;
    city.country = row.get_text(0);
    return true;
}

}  // namespace Parvel::Services
