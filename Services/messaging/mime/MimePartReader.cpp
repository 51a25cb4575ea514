#include "mime/MimePartReader.h"

#include "mime/Base64BodyReader.h"
#include "mime/MimeHeaderReader.h"
#include "mime/MimeMultipartReader.h"
#include "mime/PlainBodyReader.h"
#include "mime/QuotedPrintableBodyReader.h"

namespace Parvel::Services::Messaging {
namespace {

// The transfer encoding, compared without case and without surrounding blanks, as MIME defines it.
bool HasTransferEncoding(const MimePart& part, std::string_view encoding) {
    const MimeHeader* header = part.FindHeader("content-transfer-encoding");
    return header != nullptr && EqualsCaseless(Trimmed(header->value, " \t"), encoding);
}

}  // namespace

MimePartReader::MimePartReader(IMimeHandler& handler, MimePart& part, MultipartLevels* levels)
    : handler_(handler), part_(part), levels_(levels), reader_(std::make_unique<MimeHeaderReader>(part)) {}

MimePartReader::~MimePartReader() = default;

FeedResult MimePartReader::Feed(char byte) {
    if (phase_ == Phase::HeadersComplete) StartBody();
    const FeedResult result = reader_->Feed(byte);
    if (phase_ == Phase::Headers && result == FeedResult::HeadersComplete) phase_ = Phase::HeadersComplete;
    return result == FeedResult::Rejected ? FeedResult::Rejected : FeedResult::Continue;
}

void MimePartReader::FeedRun(std::string_view bytes) {
    while (!bytes.empty() && phase_ != Phase::Body) {
        Feed(bytes.front());
        bytes.remove_prefix(1);
    }
    if (!bytes.empty()) reader_->FeedRun(bytes);
}

void MimePartReader::End() { reader_->End(); }

void MimePartReader::StartBody() {
    reader_.reset();
    phase_ = Phase::Body;
    handler_.OnHeaders(part_);
    // A multipart without a boundary could only split at every "--" of its content, and one nested deeper than
    // the bound would open too many levels: both are read as plain.
    const std::string* boundary = part_.FindContentTypeParameter("boundary");
    if (part_.type == "multipart" && boundary != nullptr && !boundary->empty() &&
        part_.depth < kMaxMultipartNesting) {
        reader_ = std::make_unique<MimeMultipartReader>(handler_, part_, *boundary, levels_);
        return;
    }
    if (HasTransferEncoding(part_, "base64")) {
        reader_ = std::make_unique<Base64BodyReader>(handler_, part_);
    } else if (HasTransferEncoding(part_, "quoted-printable")) {
        reader_ = std::make_unique<QuotedPrintableBodyReader>(handler_, part_);
    } else {
        reader_ = std::make_unique<PlainBodyReader>(handler_, part_);
    }
    handler_.OnContentType(part_);
}

}  // namespace Parvel::Services::Messaging
