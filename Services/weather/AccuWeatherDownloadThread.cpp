/*
 * Downloads forecasts over HTTP, parses them and stores them in the cache it shares with the
 * weather services. Progress is published in one status item per city: 1 queued, 2 downloading, 3
 * stored, 4 failed, 0 at rest. QueueDownload leads to Submit, which files a record under the
 * request's id; OnStatusChange finds the record by that id and passes a finished one to Completed
 * or Failed. The log and the store must be set before Initialize, and Initialize must run before
 * the first download.
 */
#include "AccuWeatherDownloadThread.h"

#include "Time.h"

#include "tarnwell/ProcessWide.h"

#include "platform/LastError.h"

#include <string>

namespace Parvel::Services::Weather {

using Bstrlib::BString;
using HTTP::RequestID;
using HTTP::Status;

const char16_t AccuWeatherDownloadThread::kServerURLOverrideKey[] = u"Weather.ServerURLOverride";
const char16_t AccuWeatherDownloadThread::kServerHostKey[] = u"Weather.ServerHost";
const char16_t AccuWeatherDownloadThread::kAccessCodeKey[] = u"Weather.AccessCode";
const char16_t AccuWeatherDownloadThread::kDownloadStatusPrefix[] = u"Weather.DownloadStatus.";

namespace {

// Counts repeats after the first try, so a city is requested at most four times.
constexpr std::int32_t kMaximumRetries = 3;
constexpr char16_t kPlaceholder[] = u"%ls";

}  // namespace

AccuWeatherDownloadThread& AccuWeatherDownloadThread::Instance() {
    static tarnwell::process_wide::Holder<std::unique_ptr<AccuWeatherDownloadThread>> holder;
    return *holder.Get([] { return std::make_unique<AccuWeatherDownloadThread>(); });
}

AccuWeatherDownloadThread::AccuWeatherDownloadThread() : m_Client(HTTP::WinInetHTTPClient::Instance()) {}

// The requests' handlers capture this object, so the requests are dropped while its other members
// still exist.
AccuWeatherDownloadThread::~AccuWeatherDownloadThread() { m_Requests.clear(); }

template <class... Parts>
void AccuWeatherDownloadThread::Log(int level, const Parts&... parts) {
    if (m_Log && m_Log->IsEnabled(level)) {
        auto message = m_Log->Stream(level);
        (message->GetStream() << ... << parts);
    }
}

void AccuWeatherDownloadThread::Initialize() {
    // Read anew on each call, so a later call picks up changed settings. An override replaces the
    // whole template, and host and access code are then not consulted.
    m_Template = m_Store->GetStringValue(Lifetime_Permanent, kServerURLOverrideKey);
    if (m_Template.length() == 0) {
        const BString host = m_Store->GetStringValue(Lifetime_Permanent, kServerHostKey);
        const BString accessCode = m_Store->GetStringValue(Lifetime_Permanent, kAccessCodeKey);
        // Without a configured server there is no template: downloads then fail at once.
        if (host.length() != 0 && accessCode.length() != 0) {
            m_Template = BString(u"http://") + host + u"/widget/orvo/forecast-data_v3.asp?locCode=%ls&ac=" +
                         accessCode + u"&version=1&device=tarnwell";
        }
    }
    // Created once and kept on later calls, so all services hold the same cache.
    if (!m_Cache) {
        m_Cache = new ForecastCache(m_Log->GetChild(u"AccuWeatherForecastDatabase"));
    }
}

std::int32_t AccuWeatherDownloadThread::GetDownloadStatus(const CitiesDatabase::City& city) {
    return m_Store->GetIntValue(Lifetime_Application, kDownloadStatusPrefix + city.accuweatherCode);
}

void AccuWeatherDownloadThread::SetDownloadStatus(const BString& code, std::int32_t value) {
    m_Store->SetIntValue(Lifetime_Application, kDownloadStatusPrefix + code, value);
}

BString AccuWeatherDownloadThread::BuildRequestURL(const BString& code) const {
    std::u16string url(m_Template.data(), static_cast<std::size_t>(m_Template.length()));
    // Plain text replacement instead of formatting, so other percent signs in an override stay as
    // they are. With code 1234, "locCode=%ls&ac=" becomes "locCode=1234&ac=". Only the first
    // placeholder is replaced, and a template without one is used unchanged.
    const auto at = url.find(kPlaceholder);
    if (at != std::u16string::npos) {
        url.replace(at, std::char_traits<char16_t>::length(kPlaceholder), code.data(),
                    static_cast<std::size_t>(code.length()));
    }
    return BString(url.data(), static_cast<std::int32_t>(url.size()));
}

void AccuWeatherDownloadThread::QueueDownload(const CitiesDatabase::City& city) {
    const std::int32_t status = GetDownloadStatus(city);
    // One download per city at a time; 0, 3 and 4 all allow a new one.
    if (status == 1 || status == 2) {
        Log(0, city.cityName, u" already queued or downloading, so not adding to queue.");
        return;
    }
    SetDownloadStatus(city.accuweatherCode, 1);
    Log(0, u"Queued up ", city.cityName, u" for download.");
    SetDownloadStatus(city.accuweatherCode, 2);
    Log(0, u"doing city ", city.cityName);
    Submit(city, 0);
}

void AccuWeatherDownloadThread::Submit(const CitiesDatabase::City& city, std::int32_t retries) {
    if (m_Template.length() == 0) {
        Log(3, u"No forecast server configured (", kServerHostKey, u", ", kAccessCodeKey,
            u"): cannot download the forecast for ", city.accuweatherCode);
        // Listeners are told of this failure before QueueDownload returns.
        SetDownloadStatus(city.accuweatherCode, 4);
        return;
    }
    auto request = std::make_shared<HTTP::MemoryWebRequest>(m_Client, tarnwell::WebURL(BuildRequestURL(city.accuweatherCode)));
    const RequestID id = request->Submit([this](RequestID r, Status::Value s) { OnStatusChange(r, s); });
    m_Requests[id] = DownloadRecord{retries, std::move(request), city};
}

void AccuWeatherDownloadThread::OnStatusChange(RequestID id, Status::Value status) {
    Log(0, u"onstatuschange ", id, u" ", static_cast<std::int32_t>(status));
    const auto found = m_Requests.find(id);
    if (found == m_Requests.end()) {
        Log(2, u"Ignoring extraneous status message - this should not happen.");
        return;
    }
    // The copy keeps the request alive until this handler has returned.
    const DownloadRecord record = found->second;
    // Values below Completed are progress reports, so the record stays filed; those above it are
    // failures.
    if (status < Status::Completed) {
        return;
    }
    // Removed before the outcome is handled, because that can submit a retry, and its status
    // writes can lead listeners back into this queue.
    m_Requests.erase(found);
    if (status == Status::Completed) {
        Completed(record);
    } else {
        Failed(record.city, u"Error downloading forecast for ");
    }
}

void AccuWeatherDownloadThread::Completed(const DownloadRecord& record) {
    const auto response = record.request->GetResponse();
    // Any answer other than 200 fails at once; only an empty body or an exception below leads to a
    // retry.
    if (!response || response->GetHeaders().StatusCode != 200) {
        SetDownloadStatus(record.city.accuweatherCode, 4);
        return;
    }
    auto& body = *response->GetStream();
    Log(0, u"Size of memory stream: ", static_cast<std::uint64_t>(body.GetSize()));
    if (body.GetSize() == 0) {
        Retry(record, u"Error downloading forecast for ");
        return;
    }
    try {
        // The parser gets the bare data pointer, so the text needs a terminating zero. A stream
        // that can't take it goes the same way as a parse error.
        body.put('\0');
        if (!body) {
            throw std::length_error("forecast body too long");
        }
        ForecastInfoPtr forecast = ParseForecast(body.GetData(), *m_Log);
        forecast->lastUpdate = Time::GetLocalNow().GetSystemTime();
        forecast->city = record.city;
        m_Cache->StoreForecast(forecast);
    } catch (const std::exception&) {
        Retry(record, u"Error downloading forecast for(1) ");
        return;
    }
    // Written only after the forecast is stored, so a listener reacting to 3 can read it from the
    // cache. The 0 then returns the item to rest.
    SetDownloadStatus(record.city.accuweatherCode, 3);
    SetDownloadStatus(record.city.accuweatherCode, 0);
}

void AccuWeatherDownloadThread::Retry(const DownloadRecord& record, const char16_t* failure) {
    // The first try carries 0 and the repeats 1, 2 and 3; a failure at 3 is final. The status
    // stays 2 throughout, so listeners hear only of the end.
    if (record.retries < kMaximumRetries) {
        Submit(record.city, record.retries + 1);
    } else {
        Failed(record.city, failure);
    }
}

void AccuWeatherDownloadThread::Failed(const CitiesDatabase::City& city, const char16_t* failure) {
    Log(3, failure, city.accuweatherCode, u", last WSA error code is ",
        static_cast<std::uint32_t>(platform::GetLastError()));
    SetDownloadStatus(city.accuweatherCode, 4);
}

std::vector<CitiesDatabase::City> AccuWeatherDownloadThread::CancelAll() {
    std::vector<CitiesDatabase::City> cities;
    // The cities are returned because their status items are left untouched here: the caller must
    // reset them, or they stay at 2. A late report for a dropped request finds no record and is
    // ignored.
    for (const auto& [id, record] : m_Requests) {
        cities.push_back(record.city);
    }
    m_Requests.clear();
    return cities;
}

}  // namespace Parvel::Services::Weather
