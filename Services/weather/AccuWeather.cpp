/*
 * Serves forecasts from the shared cache or has them downloaded, and tells the requesting script
 * how it ended. BeginGetForecast files an entry, connects it to the city's status item in the
 * store and then queues the download. Each change of that item returns through
 * DownloadForecastCallback, which waits for an end status, removes the entry and posts its
 * callback to the main dispatcher. The dispatcher key ties those posts to this object, so that its
 * destructor can cancel them. The city searches are separate from this path and go to the cities
 * database.
 */
#include "AccuWeather.h"

#include "CityQueryLimit.h"
#include "CityQueryResult.h"
#include "CitySortBy.h"
#include "CityWhereCondition.h"

#include "tarnwell/ScriptObject.h"
#include "tarnwell/lua/LuaStateContext.h"

#include "platform/Registry.h"

namespace Parvel::Services::Weather {

using Bstrlib::BString;
using City = CitiesDatabase::City;

namespace {

constexpr platform::DWORD kRoamingBit = 0x200;

// Found cities by code, for the process.
std::map<BString, City>& CodeMap() {
    // Shared by all objects without a lock, which relies on use from the UI thread only. Cities
    // are added but not removed, so a code once found is not queried again.
    static std::map<BString, City> cities;
    return cities;
}

// Builds the same key that the download queue writes, prefix plus city code, so a listener here
// sees the queue's progress. Callers test the result for null.
tarnwell::event<>* StatusEvent(Store& store, const City& city) {
    return store.GetValueChangedEvent(Lifetime_Application,
                                      AccuWeatherDownloadThread::kDownloadStatusPrefix + city.accuweatherCode);
}

}  // namespace

void DownloadListEntry::OnStatusChanged() { owner->DownloadForecastCallback(this); }

AccuWeather::AccuWeather(Log::ScopedLogPtr logger, boost::intrusive_ptr<Store> store)
    : m_Logger(std::move(logger)),
      m_Store(std::move(store)),
      m_DispatcherKey(CThreadDispatcher::GetMainDispatcher().NextClientId()) {
    // Every new object configures the one shared queue again. The log and the store must be set
    // before Initialize, which uses both, and the cache can be fetched only afterwards, because
    // Initialize creates it.
    auto& queue = AccuWeatherDownloadThread::Instance();
    const Log::ScopedLogPtr queueLog = m_Logger->GetChild(u"WeatherDownloadThread");
    queue.SetLog(queueLog);
    queue.GetClient()->SetLogger(queueLog->GetChild(u"HTTP"));
    queue.SetStore(m_Store);
    queue.Initialize();
    m_Cache = queue.GetForecastCache();
}

AccuWeather::~AccuWeather() {
    Log(0, u"Destructing weather");
    if (auto* dispatcher = CThreadDispatcher::FindMainDispatcher()) {
        dispatcher->Cancel(m_DispatcherKey);
    }
    // The events hold plain pointers to the entries, and the entries a plain pointer to this
    // object, so both links must be cut before the list is destroyed.
    for (const auto& entry : m_PendingEntries) {
        Disconnect(*entry);
    }
}

template <class... Parts>
void AccuWeather::Log(int level, const Parts&... parts) {
    if (m_Logger && m_Logger->IsEnabled(level)) {
        auto message = m_Logger->Stream(level);
        (message->GetStream() << ... << parts);
    }
}

void AccuWeather::BeginGetForecast(const City& city, bool force, const tarnwell::LuaObjectRef& callback) {
    Log(1, u"Beginning async fetch of weather for ", city.cityName);
    Log(0, u"Checking to see if city's weather data is already downloaded.");
    // A forced request skips both the cache and the download rules. The two early answers below
    // run the callback inside this call and lend the script the caller's city, which it does not
    // own.
    if (!force) {
        if (m_Cache->GetDownloadTime(city) > 0) {
            Log(0, u"Weather data exists in sqlite database.");
            CallScript(callback, false, const_cast<City*>(&city), false);
            return;
        }
        Log(0, u"Weather does not exist in database.");
        if (!DownloadAllowed()) {
            CallScript(callback, true, const_cast<City*>(&city), false);
            return;
        }
    }
    for (const auto& entry : m_PendingEntries) {
        if (entry->city.accuweatherCode == city.accuweatherCode) {
            Log(0, u"WebURL Exists in Download Queue.  Skipping Current Request.");
            return;
        }
    }
    // The entry must be listed and connected before the download is queued: without a configured
    // server the status already becomes 4 inside QueueDownload, and the listener looks for its
    // entry in this list. If another object is already downloading the city, the queue starts
    // nothing and this entry waits for the same status item.
    auto entry = std::make_shared<DownloadListEntry>(DownloadListEntry{this, callback, city});
    m_PendingEntries.push_back(entry);
    if (auto* event = StatusEvent(*m_Store, city)) {
        event->Connect(entry.get(), &DownloadListEntry::OnStatusChanged);
    }
    AccuWeatherDownloadThread::Instance().QueueDownload(city);
}

void AccuWeather::DownloadForecastCallback(DownloadListEntry* entry) {
    if (entry == nullptr) {
        Log(3, u"DownloadForecastCallback - entry is null");
        return;
    }
    const std::int32_t status = AccuWeatherDownloadThread::Instance().GetDownloadStatus(entry->city);
    Log(0, u"callback for ", entry->city.cityName, u" ", status);
    // 1 is queued and 2 is downloading, so the entry goes on waiting.
    if (status == 1 || status == 2) {
        return;
    }
    // A successful download writes 3 and then 0. Disconnecting at the first end status keeps the
    // second write from reaching this entry again.
    Disconnect(*entry);
    for (auto it = m_PendingEntries.begin(); it != m_PendingEntries.end(); ++it) {
        if (it->get() == entry) {
            // The post owns the entry: a post cancelled unrun releases it and its callback.
            const EntryPtr owned = *it;
            m_PendingEntries.erase(it);
            // The status is captured now because the item may have changed by the time the post
            // runs. The function posted is static and uses only the entry it owns.
            CThreadDispatcher::GetMainDispatcher().Post(m_DispatcherKey,
                                                        [owned, status] { InvokeCallback(owned, status != 3); });
            return;
        }
    }
}

void AccuWeather::InvokeCallback(const EntryPtr& entry, bool failed) {
    // The script owns its copy, so it may keep the city beyond the callback.
    CallScript(entry->callback, failed, new City(entry->city), true);
}

void AccuWeather::CallScript(const tarnwell::LuaObjectRef& callback, bool failed, City* city, bool owned) {
    // Frees an owned city on every path where the script does not take it over, including the
    // early return for an unset callback or a missing context. For a lent city it stays empty.
    std::unique_ptr<City> copy(owned ? city : nullptr);
    tarnwell::LuaStateContext* context =
        callback.IsSet() ? lua_getawesomedata(callback.GetRecord()->GetState()) : nullptr;
    if (context == nullptr) {
        return;
    }
    lua_State* state = context->GetState();
    context->Push(callback);
    lua_pushboolean(state, failed ? 1 : 0);
    // Without the weather module in this state the city has no script form: the script gets nil.
    const auto* type = static_cast<swig_type_info*>(City::s_pvSwigType);
    tarnwell::SwigScriptObject{const_cast<swig_type_info*>(type), city, owned}.Push(state);
    // The script object owns the city from here on, so giving up the pointer avoids a double
    // delete.
    if (type != nullptr) {
        copy.release();
    }
    context->Call(2, 0);
}

void AccuWeather::Disconnect(DownloadListEntry& entry) {
    if (auto* event = StatusEvent(*m_Store, entry.city)) {
        event->Disconnect(&entry, &DownloadListEntry::OnStatusChanged);
    }
}

ForecastInfoPtr AccuWeather::GetForecast(const City& city) {
    Log(1, u"Getting forecast for ", city.cityName, u" from cache.");
    return m_Cache->ReadForecast(city);
}

void AccuWeather::ClearCache(const City& city) { m_Cache->DeleteForecast(city.id); }

void AccuWeather::CancelAllRequests() {
    Log(1, u"Cancelling all AccuWeather Requests.");
    auto& queue = AccuWeatherDownloadThread::Instance();
    // Only this service's own requests are dropped; the process-wide client goes on with everybody else's.
    const auto dropped = queue.CancelAll();
    // The entries are disconnected before their status is written, so this object's callbacks do
    // not run. The list is emptied first, so nothing that reacts to those writes finds an old
    // entry in it.
    const auto pending = std::move(m_PendingEntries);
    m_PendingEntries.clear();
    for (const auto& entry : pending) {
        Disconnect(*entry);
        queue.SetDownloadStatus(entry->city.accuweatherCode, 0);
    }
    // These cities may belong to other objects. Left at 2, their items would make QueueDownload
    // refuse them from then on.
    for (const auto& city : dropped) {
        queue.SetDownloadStatus(city.accuweatherCode, 0);
    }
}

bool AccuWeather::DownloadAllowed() {
    if (m_Store->GetIntValue(Lifetime_Permanent, u"Data.AutoDownloadOff") == 1) {
        return false;
    }
    // The phone state is read only when the roaming setting does not already permit the download.
    return DownloadWhenRoaming() || !IsRoaming();
}

bool AccuWeather::DownloadWhenRoaming() {
    return m_Store->GetIntValue(Lifetime_Permanent, u"Data.DownloadWhenRoaming") == 1;
}

bool AccuWeather::IsRoaming() {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, u"System\\State\\Phone", &key) != platform::ERROR_SUCCESS) {
        return false;
    }
    platform::DWORD value = 0;
    platform::DWORD size = sizeof(value);
    platform::DWORD type = 0;
    const bool read = platform::RegQueryValueEx(key, u"Status", &type, reinterpret_cast<platform::BYTE*>(&value),
                                                &size) == platform::ERROR_SUCCESS &&
                      type == platform::REG_DWORD && size == sizeof(value);
    platform::RegCloseKey(key);
    // A missing key, or a value of another type or size, counts as not roaming. With a status of
    // 0x210, the mask leaves 0x200 and the answer is true; with 0x010 it leaves 0 and the answer
    // is false.
    return read && (value & kRoamingBit) != 0;
}

boost::intrusive_ptr<CitiesDatabase::QueryResult> AccuWeather::SearchCities(const BString& text, std::int32_t count) {
    auto name = boost::shared_ptr<CityWhereCondition>(new CityWhereCondition);
    // Matches by prefix: "Par" becomes "Par%" and finds cities whose own name or country begins
    // that way. An empty text becomes "%", so only the limit bounds the result.
    name->SetCondition(u"cityName", database::Operator::Like, text + u"%");
    auto country = boost::shared_ptr<CityWhereCondition>(new CityWhereCondition);
    country->SetCondition(u"country", database::Operator::Like, text + u"%");
    name->Or(country);
    CitySortBy sort;
    sort.SetSortColumn(u"id");
    CityQueryLimit limit;
    BString limitText;
    limitText.format(u"%i", count);
    limit.SetLimit(limitText);
    return m_CitiesDatabase.Select(name.get(), &sort, &limit);
}

boost::intrusive_ptr<CitiesDatabase::QueryResult> AccuWeather::SearchCitiesInCountry(const BString& pattern,
                                                                                     const BString& country) {
    return m_CitiesDatabase.SearchCitiesInCountry(pattern, country);
}

boost::intrusive_ptr<CitiesDatabase::CountryQueryResult> AccuWeather::GetCountryList() {
    return m_CitiesDatabase.GetCountryList();
}

boost::intrusive_ptr<CitiesDatabase::CountryQueryResult> AccuWeather::SearchCountries(const BString& pattern) {
    return m_CitiesDatabase.SearchCountries(pattern);
}

City AccuWeather::GetCityFromCode(const BString& code) {
    auto& cities = CodeMap();
    if (const auto found = cities.find(code); found != cities.end()) {
        return found->second;
    }
    CityWhereCondition condition;
    condition.SetCondition(u"accuweatherCode", database::Operator::Equals, code);
    CityQueryLimit limit;
    limit.SetLimit(u"1");
    const auto result = m_CitiesDatabase.Select(&condition, nullptr, &limit);
    // Only a hit is remembered; an unknown code is queried again on each call.
    if (result && result->GetCount() == 1) {
        const City city = *result->GetItem(0);
        cities.emplace(code, city);
        return city;
    }
    return City{};
}

}  // namespace Parvel::Services::Weather
