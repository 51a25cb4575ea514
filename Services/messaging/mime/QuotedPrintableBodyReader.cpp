/*
 * Decodes a quoted-printable body byte by byte. Feed hands plain bytes straight to the handler and
 * collects an escape in held_ until it decodes, proves a soft line break or passes on unchanged.
 */
#include "mime/QuotedPrintableBodyReader.h"

namespace Parvel::Services::Messaging {
namespace {

int HexDigit(char byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    // Lower-case digits end up here too, so "=3d" is passed on as written.
    return -1;
}

bool KeepsEscapeOpen(char byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'; }

}  // namespace

FeedResult QuotedPrintableBodyReader::Feed(char byte) {
    if (!held_.empty() && byte == '=') PassHeld();  // "==": the first passes as written, the second escapes
    if (held_.empty()) {
        if (byte == '=') {
            held_.assign(1, byte);
        } else {
            handler_.OnBodyData(part_, {&byte, 1});
        }
        return FeedResult::Continue;
    }
    held_ += byte;
    if (held_.size() < 3) return FeedResult::Continue;
    if (held_.size() == 3) {
        const int high = HexDigit(held_[1]);
        const int low = HexDigit(held_[2]);
        if (high >= 0 && low >= 0) {
            // "=3D" gives 3 * 16 + 13 = 61, the byte "=".
            const char decoded = static_cast<char>(high * 16 + low);
            held_.clear();
            handler_.OnBodyData(part_, {&decoded, 1});
            return FeedResult::Continue;
        }
    }
    if (held_.compare(held_.size() - 2, 2, "\r\n") == 0) {
        held_.clear();  // soft line break
    } else if (!KeepsEscapeOpen(byte)) {
        PassHeld();
    }
    return FeedResult::Continue;
}

void QuotedPrintableBodyReader::PassHeld() {
    handler_.OnBodyData(part_, held_);
    held_.clear();
}

void QuotedPrintableBodyReader::FeedRun(std::string_view bytes) {
    // An escape may span two runs; held_ carries it over.
    for (const char byte : bytes) Feed(byte);
}

}  // namespace Parvel::Services::Messaging
