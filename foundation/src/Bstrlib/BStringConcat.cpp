// BString: appending and operator+.

#include "Bstrlib/BString.h"

#include "Records.h"

#include "platform/DebugOutput.h"

#include <string>

namespace Bstrlib {
namespace {

void ReportConcatenateFailure() { platform::OutputDebugString(u"BString::Failure in concatenate\n"); }

}  // namespace

BString& BString::operator+=(const BString& other) {
    // other may be this string: writable() keeps the record, and Append copies units from its own block first.
    const std::int32_t count = other.length();
    const char16_t* units = other.data();
    if (!records::Append(writable(), units, count)) ReportConcatenateFailure();
    return *this;
}

BString& BString::operator+=(const char16_t* text) {
    if (text == nullptr) {
        ReportConcatenateFailure();
        return *this;
    }
    tagbstring& record = writable();
    if (records::IsInside(record, text)) {
        const std::u16string copy(text);
        return *this += copy.c_str();
    }
    // Copy into the free part of the block while the text fits; only a longer text is measured and grown for.
    const std::int32_t room = record.capacity - record.length - 1;
    char16_t* free = record.data + record.length;
    std::int32_t copied = 0;
    while (copied < room && text[copied] != 0) {
        free[copied] = text[copied];
        ++copied;
    }
    if (text[copied] == 0) {
        record.length += copied;
        record.data[record.length] = 0;
        return *this;
    }
    const std::size_t rest = std::char_traits<char16_t>::length(text + copied);
    const std::int64_t count = std::int64_t{copied} + static_cast<std::int64_t>(rest);
    if (count > records::kMaxLength || !records::Append(record, text, static_cast<std::int32_t>(count))) {
        record.data[record.length] = 0;
        ReportConcatenateFailure();
    }
    return *this;
}

BString& BString::operator+=(char16_t unit) {
    tagbstring& record = writable();
    if (record.length + 2 < record.capacity) {
        // The growth rule would do nothing for length + 2: write in place.
        record.data[record.length] = unit;
        record.data[++record.length] = 0;
        return *this;
    }
    if (!records::Append(record, &unit, 1)) ReportConcatenateFailure();
    return *this;
}

BString operator+(const BString& left, const BString& right) {
    BString result(left);
    result += right;
    return result;
}

BString operator+(const BString& left, const char16_t* right) {
    BString result(left);
    if (right == nullptr) {
        platform::OutputDebugString(u"BString::Failure in + (char *) operator, NULL\n");
        return result;
    }
    result += right;
    return result;
}

BString operator+(const char16_t* left, const BString& right) {
    BString result(left);
    result += right;
    return result;
}

}  // namespace Bstrlib
