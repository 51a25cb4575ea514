#pragma once
// HttpFileDownloader: downloads one URL into one file for a page script and tells the outcome through
// OnCompletion. Optionally it asks for the file only when it changed since the last download of this
// process (If-Modified-Since from the client's remembered Last-Modified values). The target file is replaced
// only by a complete 200 answer. A body larger than the maximum size (the client's setting unless the caller
// asks for another) ends the download as Failed. Destroying a downloader cancels its download: no event fires
// afterwards.
// UI thread only.

#include "HTTP/FileWebRequest.h"
#include "HTTP/WinInetHTTPClient.h"

#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/URL.h"
#include "tarnwell/event.h"

#include <memory>

namespace Parvel::Services::HTTP {

// How a file download ended.
struct FileDownloadStatus {
    enum Value { Success = 0, Failed = 1, NotModified = 2 };
};

class HttpFileDownloader {
public:
    // The script type of downloaders, published by the script module that binds the class; null before.
    static void* s_pvSwigType;

    static constexpr RequestID kNoRequest = ~RequestID{0};

    HttpFileDownloader(const tarnwell::WebURL& source, const tarnwell::URL& target);
    HttpFileDownloader(const tarnwell::WebURL& source, const tarnwell::URL& target, tarnwell::LuaObjectRef context);
    virtual ~HttpFileDownloader();
    HttpFileDownloader(const HttpFileDownloader&) = delete;
    HttpFileDownloader& operator=(const HttpFileDownloader&) = delete;

    // Stops a running download, then submits the request anew.
    virtual void StartDownload();
    // Cancels the running download without an event; nothing when none runs.
    virtual void StopDownload();
    // The status handler of the submitted request: fires OnCompletion once the download has ended.
    virtual void HttpDownloadCallback(RequestID id, Status::Value status);

    // The latest submitted request's number; all ones before the first start.
    RequestID GetRequestID() const { return requestId_; }
    tarnwell::WebURL GetWebURL() const { return source_; }
    tarnwell::URL GetFileURL() const { return target_; }
    tarnwell::LuaObjectRef GetContext() const { return context_; }
    void SetContext(tarnwell::LuaObjectRef context) { context_ = std::move(context); }
    bool GetOnlyDownloadIfModified() const { return onlyIfModified_; }
    void SetOnlyDownloadIfModified(bool value);
    // The most bytes the downloaded file may have; it applies from the next start.
    std::uint64_t GetMaximumSize() const { return maximumSize_; }
    void SetMaximumSize(std::uint64_t bytes);

    // Listeners receive (this downloader, the FileDownloadStatus, the context value).
    tarnwell::LuaEvent<HttpFileDownloader*, std::int32_t, tarnwell::LuaObjectRef> OnCompletion;

private:
    // A file request is used for one download: a restart after an end gets a fresh one.
    void MakeFileRequest();

    RequestID requestId_ = kNoRequest;
    tarnwell::WebURL source_;
    tarnwell::URL target_;
    tarnwell::LuaObjectRef context_;
    WinInetHTTPClient::Ptr client_;
    bool onlyIfModified_ = false;
    std::uint64_t maximumSize_;
    bool submitted_ = false;
    std::unique_ptr<FileWebRequest> fileRequest_;
};

}  // namespace Parvel::Services::HTTP
