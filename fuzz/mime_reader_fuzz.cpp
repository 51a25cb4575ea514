// Fuzzes the MIME reader: any content must be read without a fault, whatever parts, encodings and charsets it
// claims; the handler that takes a message's receiver and body must cope with it; and the readers' run loops must
// make the same handler calls as feeding the content one byte at a time.

#include "body/MailBodyMimeHandler.h"
#include "messaging/RecordingMimeHandler.h"
#include "mime/MimePartReader.h"
#include "mime/ParseMimeContent.h"
#include "platform/DebugOutput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Parvel::Services::Messaging;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::SetDebugOutputSink([](std::u16string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view content(reinterpret_cast<const char*>(data), size);

    Bstrlib::BString receiver;
    Bstrlib::BString body;
    MailBodyMimeHandler handler(&receiver, &body);
    ParseMimeContent(handler, content);

    messaging_test::RecordingMimeHandler runs;
    ParseMimeContent(runs, content);
    messaging_test::RecordingMimeHandler bytes;
    MimePart root;
    MimePartReader reader(bytes, root);
    for (const char byte : content) reader.Feed(byte);
    reader.End();
    if (runs.calls != bytes.calls) std::abort();
    return 0;
}
