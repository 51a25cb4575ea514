#pragma once
// AccuWeather: the weather page's forecast service. It answers a forecast request from the cache when it
// can, applies the user's automatic-download and roaming rules, hands downloads to the process-wide queue and
// learns that a download ended by watching the city's status item. Script callbacks of ended downloads run
// later, from the main dispatcher, never inside the store write that ended them. It also offers the weather
// page's city searches. Any number may exist; they share one queue and one cache. UI thread only.

#include "AccuWeatherDownloadThread.h"
#include "CitiesDatabase.h"
#include "DownloadListEntry.h"
#include "ForecastCache.h"
#include "IWeatherProvider.h"

#include "Log/ScopedLog.h"
#include "Store/Store.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/ThreadDispatcher.h"

#include <list>
#include <map>
#include <memory>

namespace Parvel::Services::Weather {

class AccuWeather : public IWeatherProvider {
public:
    AccuWeather(Log::ScopedLogPtr logger, boost::intrusive_ptr<Store> store);
    // Drops its queued callbacks and pending entries unrun; downloads under way go on.
    ~AccuWeather() override;
    AccuWeather(const AccuWeather&) = delete;
    AccuWeather& operator=(const AccuWeather&) = delete;

    // Calls callback(failed, city) at once when the cache holds the city (or, unforced, when downloads are not
    // allowed); otherwise after the download, from the main dispatcher. A second request for a city that this
    // object already waits for is dropped with its callback.
    void BeginGetForecast(const CitiesDatabase::City& city, bool force, const tarnwell::LuaObjectRef& callback);
    ForecastInfoPtr GetForecast(const CitiesDatabase::City& city) override;
    void ClearCache(const CitiesDatabase::City& city);
    // Cancels every download in flight and drops this object's pending callbacks; the status items of every
    // city whose download was dropped go back to 0, so other objects' entries end (failed false).
    void CancelAllRequests();

    bool DownloadAllowed();
    bool DownloadWhenRoaming();
    bool IsRoaming();

    boost::intrusive_ptr<CitiesDatabase::QueryResult> SearchCities(const Bstrlib::BString& text,
                                                                  std::int32_t count) override;
    boost::intrusive_ptr<CitiesDatabase::QueryResult> SearchCitiesInCountry(const Bstrlib::BString& pattern,
                                                                           const Bstrlib::BString& country);
    boost::intrusive_ptr<CitiesDatabase::CountryQueryResult> GetCountryList();
    boost::intrusive_ptr<CitiesDatabase::CountryQueryResult> SearchCountries(const Bstrlib::BString& pattern);
    // The city with that code, or a city with id 0 and empty texts. Found cities are remembered for the process.
    CitiesDatabase::City GetCityFromCode(const Bstrlib::BString& code);
    CitiesDatabase& GetCitiesDatabase() { return m_CitiesDatabase; }

    // The status listener of an entry: once the download has ended, posts the entry's callback.
    void DownloadForecastCallback(DownloadListEntry* entry);

private:
    using EntryPtr = std::shared_ptr<DownloadListEntry>;

    static void InvokeCallback(const EntryPtr& entry, bool failed);
    // Calls a script function with (failed, city), the city pushed as given.
    static void CallScript(const tarnwell::LuaObjectRef& callback, bool failed, CitiesDatabase::City* city,
                           bool owned);
    void Disconnect(DownloadListEntry& entry);
    template <class... Parts>
    void Log(int level, const Parts&... parts);

    std::list<EntryPtr> m_PendingEntries;
    Log::ScopedLogPtr m_Logger;
    CitiesDatabase m_CitiesDatabase;
    boost::intrusive_ptr<Store> m_Store;
    ForecastCachePtr m_Cache;
    CThreadDispatcher::ClientId m_DispatcherKey;
};

}  // namespace Parvel::Services::Weather
