#pragma once
// Names iconv knows for the fixed table's single-byte charsets ("cp819", "ms-ansi"): found by their decoding, so
// that every name of one charset gives the table's number.

#include "CodePageTable.h"

#include <string>

namespace platform::codepage {

// The fixed table's row whose single-byte decoding (SingleByteDecoding) is `decoding`, or null. The table's
// decodings are taken from iconv once; throws as Iconv::OpenKnown, and asks again next time, when a converter of
// the table does not open. Any thread.
const CodePageRow* FindTableRowDecodingAlike(const std::string& decoding);

}  // namespace platform::codepage
