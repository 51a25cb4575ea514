/*
 * Loads the stored body of a message and turns it into one text, or takes just the receiver out of
 * its MIME content. ReadBodyText and ReadMimeReceiver both fetch a whole stream through
 * ReadBinaryProperty and work on its zero-terminated copy; MIME content then goes through
 * ParseMimeContent, which drives a MailBodyMimeHandler writing straight into the given outputs.
 * Neither reports an error to its caller.
 */
#include "body/MessageBodyText.h"

#include "body/HtmlBody.h"
#include "body/MailBodyMimeHandler.h"
#include "mime/ParseMimeContent.h"
#include "platform/Text.h"
#include "store/MailMessage.h"

#include <cstring>

namespace Parvel::database {

namespace mapi = platform::mapi;
using Services::Messaging::MailBodyMimeHandler;

platform::HRESULT ReadBinaryProperty(mapi::Message& message, mapi::ULONG tag, std::shared_ptr<const std::string>& bytes) {
    std::unique_ptr<mapi::Stream> stream;
    const platform::HRESULT opened = message.OpenProperty(tag, &stream);
    if (opened < 0) return opened;
    if (!stream) return mapi::kInvalidParameter;
    std::uint64_t size = 0;
    if (const platform::HRESULT stat = stream->Stat(&size); stat < 0) return stat;
    // The size and its extra byte must fit 32 bits, which also keeps the casts below lossless.
    // 0x8007000E is E_OUTOFMEMORY.
    if (size >= 0xFFFFFFFFu) return static_cast<platform::HRESULT>(0x8007000E);
    // The extra zero byte keeps the buffer a terminated text whatever the stream holds.
    auto buffer = std::make_shared<std::string>(static_cast<std::size_t>(size) + 1, '\0');
    mapi::ULONG read = 0;
    if (const platform::HRESULT result = stream->Read(buffer->data(), static_cast<mapi::ULONG>(size), &read); result < 0)
        return result;
    // A short read trims the buffer to what arrived plus one zero: 10 bytes announced and 7 read
    // leave 8.
    buffer->resize(static_cast<std::size_t>(read) + 1);
    // The caller's pointer is replaced only here, so a failure above leaves it as it was.
    bytes = std::move(buffer);
    return platform::S_OK;
}

namespace {

// The bytes up to the first zero byte (the buffers are always terminated).
std::string_view UpToZero(const std::string& bytes) { return std::string_view(bytes.c_str()); }

}  // namespace

Bstrlib::BString ReadBodyText(MailMessage& message) {
    Bstrlib::BString body;
    mapi::Message* opened = message.GetOpenedMessage();
    if (!opened) return body;
    std::shared_ptr<const std::string> bytes;
    const std::uint32_t status = message.GetStatus();
    if ((status & MailMessage::kMimeContent) != 0) {
        if (ReadBinaryProperty(*opened, mapi::tags::kMimeContent, bytes) < 0) return body;
        // Once the receiver has been taken, the null output keeps a later body read from replacing
        // it.
        MailBodyMimeHandler handler(message.IsMimeReceiverParsed() ? nullptr : &message.ReceiverField(), &body);
        // The terminator is cut off, but zero bytes inside the content still reach the parser,
        // unlike in the plain-text branch.
        Services::Messaging::ParseMimeContent(handler, std::string_view(bytes->data(), bytes->size() - 1));
        // Reached only after a successful read, so a failed one leaves the receiver to a later
        // call.
        message.MarkMimeReceiverParsed();
    } else if ((status & MailMessage::kPlainText) != 0) {
        if (ReadBinaryProperty(*opened, mapi::tags::kPlainBody, bytes) < 0) return body;
        const std::u16string text = platform::Utf8ToUtf16(UpToZero(*bytes));
        body = Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size()));
    } else if ((status & MailMessage::kHtml) != 0) {
        if (ReadBinaryProperty(*opened, mapi::tags::kHtmlBody, bytes) < 0) return body;
        body = Services::Messaging::HtmlBodyToText(*bytes);
    }
    return body;
}

void ReadMimeReceiver(MailMessage& message) {
    mapi::Message* opened = message.GetOpenedMessage();
    std::shared_ptr<const std::string> bytes;
    if (!opened || ReadBinaryProperty(*opened, mapi::tags::kMimeContent, bytes) < 0) return;
    // Without a body output the handler collects and decodes no part bytes; only the headers have
    // an effect.
    MailBodyMimeHandler handler(&message.ReceiverField(), nullptr);
    Services::Messaging::ParseMimeContent(handler, std::string_view(bytes->data(), bytes->size() - 1));
}

}  // namespace Parvel::database
