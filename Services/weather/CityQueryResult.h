#pragma once
// The results of the cities database: the ids found at query time, in list order, over the shared connection.
// Each item is read with one single-row query on first request and kept, so a list asking for the same index
// again gets the same City. Results never change and never fire their change events.

#include "City.h"

#include "ondrel/lists/ICollection.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sqlite3x {
class connection;
}

namespace Parvel::Services {

class CitiesDatabase::QueryResult : public ondrel::ICollection<City> {
public:
    using Ids = std::vector<std::int64_t>;

    // "Precondition failure." when the connection or the ids are null.
    QueryResult(boost::shared_ptr<sqlite3x::connection> connection, boost::shared_ptr<Ids> ids);

    std::uint32_t GetCount() override;
    // The city at the index, owned by the result; "Index out of bounds." at or past the count, "Invalid ID."
    // when its row is gone.
    City* GetItem(std::uint32_t index) override;

protected:
    // Reads the record of an id; false when there is no such row.
    virtual bool ReadItem(std::int64_t id, City& city);
    sqlite3x::connection& Connection() { return *m_Connection; }

private:
    // Declared so that the cached cities go first, then the ids, then the connection.
    boost::shared_ptr<sqlite3x::connection> m_Connection;
    boost::shared_ptr<Ids> m_Ids;
    std::unordered_map<std::uint32_t, std::unique_ptr<City>> m_Items;
};

// Countries: items carry only the country text (and the id at their index), read from the `countries` table
// or from `cities` when the ids are city ids.
class CitiesDatabase::CountryQueryResult : public CitiesDatabase::QueryResult {
public:
    CountryQueryResult(boost::shared_ptr<sqlite3x::connection> connection, boost::shared_ptr<Ids> ids,
                       bool readsCountries);

private:
    bool ReadItem(std::int64_t id, City& city) override;

    bool m_ReadsCountries;
};

}  // namespace Parvel::Services
