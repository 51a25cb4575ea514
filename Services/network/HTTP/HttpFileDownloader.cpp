/*
 * Runs one download at a time through a FileWebRequest and turns its final status into a single
 * outcome for listeners. The constructor prepares a request that the first StartDownload submits;
 * later starts replace it. The setters write both to the members, from which replacements are
 * configured, and to the request at hand. HttpDownloadCallback commits or discards the temporary
 * file before it fires OnCompletion.
 */
#include "HTTP/HttpFileDownloader.h"

#include "platform/DebugOutput.h"

namespace Parvel::Services::HTTP {

void* HttpFileDownloader::s_pvSwigType = nullptr;

HttpFileDownloader::HttpFileDownloader(const tarnwell::WebURL& source, const tarnwell::URL& target)
    : HttpFileDownloader(source, target, tarnwell::LuaObjectRef()) {}

// maximumSize_ reads the settings through client_, so client_ must stay declared before it.
HttpFileDownloader::HttpFileDownloader(const tarnwell::WebURL& source, const tarnwell::URL& target,
                                       tarnwell::LuaObjectRef context)
    : source_(source),
      target_(target),
      context_(std::move(context)),
      client_(WinInetHTTPClient::Instance()),
      maximumSize_(client_->Settings().maximumDownloadBytes) {
    MakeFileRequest();
}

// fileRequest_ is declared last and therefore destroyed first, while the members its status
// handler reaches through this still exist.
HttpFileDownloader::~HttpFileDownloader() = default;

void HttpFileDownloader::MakeFileRequest() {
    // The old request's destructor deletes the temporary file, whose name the new request shares,
    // so it runs before the new one is made.
    fileRequest_.reset();
    fileRequest_ = std::make_unique<FileWebRequest>(client_, source_, target_.ToString());
    auto& info = fileRequest_->GetWebRequest().GetRequestInfo();
    info.UseRememberedLastModified = onlyIfModified_;
    info.MaximumBodySize = maximumSize_;
    submitted_ = false;
}

void HttpFileDownloader::SetMaximumSize(std::uint64_t bytes) {
    maximumSize_ = bytes;
    fileRequest_->GetWebRequest().GetRequestInfo().MaximumBodySize = bytes;
}

void HttpFileDownloader::SetOnlyDownloadIfModified(bool value) {
    onlyIfModified_ = value;
    fileRequest_->GetWebRequest().GetRequestInfo().UseRememberedLastModified = value;
}

void HttpFileDownloader::StartDownload() {
    StopDownload();
    // A used request cannot serve again: Commit and Discard close its stream, which then refuses
    // every byte.
    if (submitted_) {
        MakeFileRequest();
    }
    submitted_ = true;
    requestId_ = fileRequest_->GetWebRequest().Submit(
        [this](RequestID id, Status::Value status) { HttpDownloadCallback(id, status); });
}

void HttpFileDownloader::StopDownload() { client_->CancelRequest(requestId_); }

void HttpFileDownloader::HttpDownloadCallback(RequestID, Status::Value status) {
    // Progress states such as Receiving (6) are below Completed (7) and end nothing.
    if (status < Status::Completed) {
        return;
    }
    FileDownloadStatus::Value outcome = FileDownloadStatus::Failed;
    if (status == Status::Completed) {
        const auto response = fileRequest_->GetResponse();
        const auto code = response ? response->GetHeaders().StatusCode : 0;
        // Commit runs only for a 200. If it fails, control falls through to the last branch and
        // the outcome stays Failed, as it does for a 404 or a missing response, which counts as
        // code 0.
        if (code == 200 && fileRequest_->Commit()) {
            platform::OutputDebugString(u"HttpDownloadCallback: File Downloaded!\n");
            outcome = FileDownloadStatus::Success;
        } else if (code == 304) {
            fileRequest_->Discard();
            platform::OutputDebugString(u"HttpDownloadCallback: File Not Modified!\n");
            outcome = FileDownloadStatus::NotModified;
        } else {
            fileRequest_->Discard();
            platform::OutputDebugString(u"HttpDownloadCallback: Invalid Response\n");
        }
    } else {
        fileRequest_->Discard();
        platform::OutputDebugString(u"HttpDownloadCallback: HTTP Status Error\n");
    }
    // The local copy keeps the value steady for the listeners even if one of them calls
    // SetContext.
    const tarnwell::LuaObjectRef context = context_;
    OnCompletion.Invoke(this, outcome, context);
}

}  // namespace Parvel::Services::HTTP
