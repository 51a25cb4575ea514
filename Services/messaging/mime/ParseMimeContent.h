#pragma once

#include "mime/IMimeHandler.h"

#include <string_view>

namespace Parvel::Services::Messaging {

// Reads MIME content (a top-level part with its headers and body) and tells the handler about every part.
// Malformed content never stops the reader: bytes it cannot place are skipped.
void ParseMimeContent(IMimeHandler& handler, std::string_view content);

}  // namespace Parvel::Services::Messaging
