#pragma once
// The body text of a stored message: the body property chosen by the message status, read whole and turned
// into one plain text (MIME parts, plain UTF-8 or HTML reduced to text).

#include "Bstrlib/BString.h"
#include "platform/MessageStore.h"

#include <memory>
#include <string>

namespace Parvel::database {

class MailMessage;

// A stream property read whole into a shared, zero-terminated buffer (size + 1 bytes). kInvalidParameter
// when the message has no such stream; the read's own failure otherwise.
platform::HRESULT ReadBinaryProperty(platform::mapi::Message& message, platform::mapi::ULONG tag,
                           std::shared_ptr<const std::string>& bytes);

// MIME content first, then a plain-text body, then an HTML body; empty when the status names none or the
// property cannot be read. Reading MIME content also takes its receiver, once per message.
Bstrlib::BString ReadBodyText(MailMessage& message);

// Replaces the message's receiver with the "to" header of its MIME content, when it has one.
void ReadMimeReceiver(MailMessage& message);

}  // namespace Parvel::database
