#pragma once
// FileWebRequest: a WebRequest whose body goes to a file. The body is written to a temporary file beside the
// target ("<target>.part"); only Commit puts it in the target's place, so an error page or a broken transfer
// never overwrites a good file.

#include "HTTP/FileOutputStream.h"
#include "HTTP/WebRequest.h"

#include "Bstrlib/BString.h"

#include <memory>
#include <string>

namespace Parvel::Services::HTTP {

class FileWebResponse : public WebResponse {
public:
    FileWebResponse(const WebResponse& response, std::shared_ptr<FileOutputStream> stream)
        : WebResponse(response), stream_(std::move(stream)) {}

    const std::shared_ptr<FileOutputStream>& GetStream() const { return stream_; }

private:
    std::shared_ptr<FileOutputStream> stream_;
};

class FileWebRequest {
public:
    static constexpr char16_t kTemporarySuffix[] = u".part";

    FileWebRequest(WinInetHTTPClient::Ptr client, const tarnwell::WebURL& url, const Bstrlib::BString& path);
    virtual ~FileWebRequest();

    WebRequest& GetWebRequest() { return *request_; }
    // A response once the request has completed; none before.
    std::shared_ptr<FileWebResponse> GetResponse() const;

    // Closes the body and moves it over the target (an empty file when no body came). False when the body
    // could not be written or moved; the target is then left as it was.
    bool Commit();
    // Closes the body and deletes it; the target stays as it was.
    void Discard();

private:
    std::u16string target_;
    std::u16string temporary_;
    std::shared_ptr<FileOutputStream> stream_;
    std::shared_ptr<WebRequest> request_;
};

}  // namespace Parvel::Services::HTTP
