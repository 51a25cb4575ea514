#include "mime/ParseMimeContent.h"

#include "mime/MimePartReader.h"

namespace Parvel::Services::Messaging {

void ParseMimeContent(IMimeHandler& handler, std::string_view content) {
    if (content.empty()) return;  // only content that has a first byte starts a part
    MimePart root;
    MimePartReader reader(handler, root);
    reader.FeedRun(content);
    reader.End();
}

}  // namespace Parvel::Services::Messaging
