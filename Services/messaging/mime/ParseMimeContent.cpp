#include "mime/ParseMimeContent.h"

#include "mime/MimePartReader.h"

#include <optional>

namespace Parvel::Services::Messaging {

void ParseMimeContent(IMimeHandler& handler, std::string_view content) {
    MimePart root;
    std::optional<MimePartReader> reader;  // only content that has a first byte starts a part
    for (const char byte : content) {
        if (!reader) reader.emplace(handler, root);
        reader->Feed(byte);
    }
    if (reader) reader->End();
}

}  // namespace Parvel::Services::Messaging
