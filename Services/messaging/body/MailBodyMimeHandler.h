#pragma once
// Takes what a message page shows from MIME content: the receiver from the top-level "to" header and the body
// from the first text/plain or text/html part, decoded by its charset (HTML reduced to text).

#include "Bstrlib/BString.h"
#include "mime/IMimeHandler.h"
#include "platform/CodePage.h"

#include <string>

namespace Parvel::Services::Messaging {

class MailBodyMimeHandler final : public IMimeHandler {
public:
    // Either output may be null: the receiver is replaced only through a receiver output, the body only
    // through a body output. Both must outlive the handler.
    MailBodyMimeHandler(Bstrlib::BString* receiver, Bstrlib::BString* body) : receiver_(receiver), body_(body) {}

    void OnHeaders(const MimePart& part) override;
    void OnContentType(const MimePart& part) override;
    void OnBodyData(const MimePart& part, std::string_view bytes) override;
    void OnPartEnd(const MimePart& part) override;

private:
    enum class Kind { None, Plain, Html };

    Bstrlib::BString* receiver_;
    Bstrlib::BString* body_;
    bool chosen_ = false;
    Kind kind_ = Kind::None;  // of the part being read
    platform::CodePage codePage_ = 0;
    std::string charset_;  // lower case
    std::string partBytes_;
};

}  // namespace Parvel::Services::Messaging
