#include "HTTP/BodyReader.h"

namespace Parvel::Services::HTTP {

namespace http = platform::http;

BodyReader::BodyReader(std::size_t readSize) : block_(readSize) {}

void BodyReader::Inflate() { decoder_ = std::make_unique<BodyDecoder>(); }

BodyReader::Outcome BodyReader::ReadWaiting(http::HttpTransport& transport, http::TransferId transfer,
                                            std::ostream& body) {
    for (;;) {
        const auto result = transport.Read(transfer, block_.data(), block_.size());
        switch (result.kind) {
        case http::ReadResult::Data:
            if (!Write(result.bytes, body)) {
                return Outcome::WriteFailed;
            }
            break;
        case http::ReadResult::End:
            body.flush();
            return Outcome::End;
        case http::ReadResult::Pending:
            return Outcome::Pending;
        case http::ReadResult::Failed:
            return Outcome::ReadFailed;
        }
    }
}

bool BodyReader::Write(std::size_t bytes, std::ostream& body) {
    if (decoder_) {
        return decoder_->Feed(block_.data(), bytes, body);
    }
    return static_cast<bool>(
        body.write(reinterpret_cast<const char*>(block_.data()), static_cast<std::streamsize>(bytes)));
}

}  // namespace Parvel::Services::HTTP
