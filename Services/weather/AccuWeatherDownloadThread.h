#pragma once
// AccuWeatherDownloadThread: the process-wide queue of forecast downloads. It has no thread of its own: it
// submits one request per city to the process-wide HTTP client, all on the UI thread, publishes each city's
// progress in the city's status item of the settings store ("Weather.DownloadStatus.<code>": 1 queued,
// 2 downloading, 3 then 0 done, 4 failed), retries empty or unreadable answers up to three times, parses the
// forecast and keeps it in the forecast cache.

#include "City.h"
#include "Forecast.h"
#include "ForecastCache.h"

#include "HTTP/MemoryWebRequest.h"
#include "HTTP/WinInetHTTPClient.h"

#include "Log/ScopedLog.h"
#include "Store/Store.h"

#include <boost/intrusive_ptr.hpp>

#include <map>
#include <memory>

namespace Parvel::Services::Weather {

class AccuWeatherDownloadThread {
public:
    // The settings that make up the built-in request template; empty until a deployment configures them.
    static const char16_t kServerURLOverrideKey[];
    static const char16_t kServerHostKey[];
    static const char16_t kAccessCodeKey[];
    static const char16_t kDownloadStatusPrefix[];

    // The one queue, made on first use. It ends with the application (tarnwell/ProcessWide.h), cancelling what
    // is in flight while the channels it logs to still live; a later use makes a new one. UI thread.
    static AccuWeatherDownloadThread& Instance();

    AccuWeatherDownloadThread();
    // Empties the table of requests in flight, which cancels them at the client.
    ~AccuWeatherDownloadThread();
    AccuWeatherDownloadThread(const AccuWeatherDownloadThread&) = delete;
    AccuWeatherDownloadThread& operator=(const AccuWeatherDownloadThread&) = delete;

    void SetStore(boost::intrusive_ptr<Store> store) { m_Store = std::move(store); }
    void SetLog(Log::ScopedLogPtr log) { m_Log = std::move(log); }
    // Reads the request template again and makes the forecast cache on the first call.
    void Initialize();
    ForecastCachePtr GetForecastCache() const { return m_Cache; }
    HTTP::WinInetHTTPClient::Ptr GetClient() const { return m_Client; }

    // Starts a download of the city unless one is queued or running (status item 1 or 2).
    void QueueDownload(const CitiesDatabase::City& city);
    // The city's status item; 0 when absent.
    std::int32_t GetDownloadStatus(const CitiesDatabase::City& city);
    void SetDownloadStatus(const Bstrlib::BString& code, std::int32_t value);
    // The template with its first "%ls" replaced by the code; nothing else of it is interpreted.
    Bstrlib::BString BuildRequestURL(const Bstrlib::BString& code) const;
    // The status handler of every submitted request.
    void OnStatusChange(HTTP::RequestID id, HTTP::Status::Value status);
    // Drops every request in flight (each cancels itself at the client) and answers the cities they were
    // for, so the caller can set their status items back.
    std::vector<CitiesDatabase::City> CancelAll();

    // Parses the zero-terminated UTF-8 body in place (it is changed) into a new record whose lastUpdate and
    // city are still empty, logging each step on the queue's channel. A dropped day leaves no point. Throws
    // std::runtime_error "Invalid parameters passed." for a null or empty body and rapidxml::parse_error for a
    // malformed, too deeply nested or incomplete document.
    static ForecastInfoPtr ParseForecast(char* text, Log::IScopedLog& log);

private:
    struct DownloadRecord {
        std::int32_t retries = 0;
        std::shared_ptr<HTTP::MemoryWebRequest> request;
        CitiesDatabase::City city;
    };

    void Submit(const CitiesDatabase::City& city, std::int32_t retries);
    void Completed(const DownloadRecord& record);
    // Resubmits while retries remain; otherwise logs the line that begins with `failure` and marks the city
    // failed.
    void Retry(const DownloadRecord& record, const char16_t* failure);
    void Failed(const CitiesDatabase::City& city, const char16_t* failure);
    template <class... Parts>
    void Log(int level, const Parts&... parts);

    boost::intrusive_ptr<Store> m_Store;
    Log::ScopedLogPtr m_Log;
    ForecastCachePtr m_Cache;
    Bstrlib::BString m_Template;
    HTTP::WinInetHTTPClient::Ptr m_Client;
    std::map<HTTP::RequestID, DownloadRecord> m_Requests;
};

}  // namespace Parvel::Services::Weather
