#include "HTTP/FileWebRequest.h"

namespace Parvel::Services::HTTP {

FileWebRequest::FileWebRequest(WinInetHTTPClient::Ptr client, const tarnwell::WebURL& url,
                               const Bstrlib::BString& path)
    : target_(path.data(), static_cast<std::size_t>(path.length())),
      temporary_(target_ + kTemporarySuffix),
      stream_(std::make_shared<FileOutputStream>(temporary_)),
      request_(std::make_shared<WebRequest>(std::move(client), stream_, url)) {}

// The request goes first, so a running download is cancelled before its file is removed.
FileWebRequest::~FileWebRequest() {
    request_.reset();
    Discard();
}

std::shared_ptr<FileWebResponse> FileWebRequest::GetResponse() const {
    const auto response = request_->GetResponse();
    return response ? std::make_shared<FileWebResponse>(*response, stream_) : nullptr;
}

bool FileWebRequest::Commit() {
    auto& buffer = stream_->Buffer();
    if (!buffer.IsOpen() && !stream_->fail() && !buffer.Open(temporary_)) {
        return false;
    }
    if (!buffer.Close() || stream_->fail()) {
        Discard();
        return false;
    }
    // One rename over the target: a crash at any point leaves the old file or the new one under its name.
    if (platform::ReplaceFile(temporary_, target_) != platform::FileError::None) {
        Discard();
        return false;
    }
    return true;
}

void FileWebRequest::Discard() {
    stream_->Buffer().Close();
    (void)platform::DeleteFile(temporary_);
}

}  // namespace Parvel::Services::HTTP
