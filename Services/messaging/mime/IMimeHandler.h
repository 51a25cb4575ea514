#pragma once
// What the MIME reader tells its user about each part whose body starts: OnHeaders, then (for parts that are
// not multipart) OnContentType, then OnBodyData with the decoded bytes any number of times, then OnPartEnd.
// A multipart part gets only OnHeaders; its children follow, each with the same sequence.

#include "mime/MimePart.h"

#include <string_view>

namespace Parvel::Services::Messaging {

class IMimeHandler {
public:
    virtual ~IMimeHandler() = default;
    virtual void OnHeaders(const MimePart& part) = 0;
    virtual void OnContentType(const MimePart& part) = 0;
    virtual void OnBodyData(const MimePart& part, std::string_view bytes) = 0;
    virtual void OnPartEnd(const MimePart& part) = 0;
};

}  // namespace Parvel::Services::Messaging
