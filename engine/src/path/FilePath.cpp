/*
 * Splits paths into parts and resolves one path against another, purely as text without touching
 * the file system. Both slash kinds count as separators. RemoveFileSpec rebuilds drive and
 * directory from SplitPath's parts.
 */
#include "ondrel/FilePath.h"

#include <cstdint>

namespace ondrel {

using Bstrlib::BString;

namespace {

bool IsSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

}  // namespace

bool SplitPath(const char16_t* path, BString* drive, BString* directory, BString* name, BString* extension) {
    if (path == nullptr) {
        return false;
    }
    std::int32_t length = 0;
    while (path[length] != u'\0') {
        ++length;
    }
    std::int32_t start = 0;
    if (length >= 2 && path[1] == u':') {
        start = 2;
    }
    std::int32_t end = start;
    // A second colon ends the path: "C:\a.txt:x" splits like "C:\a.txt".
    while (end < length && path[end] != u':') {
        ++end;
    }

    // Starting one before start makes the directory empty when no separator is found. Scanning
    // backwards, "C:\a.b\f.tar.gz" gives name "f.tar" and extension "gz", and stops before the
    // folder's dot.
    std::int32_t lastSeparator = start - 1;
    std::int32_t dot = -1;
    for (std::int32_t i = end - 1; i >= start; --i) {
        if (IsSeparator(path[i])) {
            lastSeparator = i;
            break;
        }
        if (path[i] == u'.' && dot < 0) {
            dot = i;
        }
    }
    const std::int32_t nameStart = lastSeparator + 1;
    const std::int32_t nameEnd = dot >= 0 ? dot : end;

    if (drive != nullptr) {
        *drive = BString(path, start);
    }
    if (directory != nullptr) {
        *directory = BString(path + start, nameStart - start);
    }
    if (name != nullptr) {
        *name = BString(path + nameStart, nameEnd - nameStart);
    }
    if (extension != nullptr) {
        *extension = dot >= 0 ? BString(path + dot + 1, end - dot - 1) : BString();
    }
    return true;
}

bool RemoveFileSpec(const char16_t* path, BString& out) {
    BString drive;
    BString directory;
    if (!SplitPath(path, &drive, &directory, nullptr, nullptr)) {
        return false;
    }
    out.format(u"%s%s", drive, directory);
    return true;
}

void ResolvePath(const BString& folder, const BString& value, BString& out) {
    if (value.length() > 0 && (IsSeparator(value[0]) || value[1] == u':')) {
        out = value;
        return;
    }
    // Text after the last separator is dropped: "a\b.odv" with ".\i.png" gives "a\i.png". Without
    // a separator cut is -1 and the prefix is empty.
    const std::int32_t cut = folder.reversefindchr(u"\\/", folder.length());
    BString result = folder.midstr(0, cut + 1);
    std::int32_t skip = 0;
    if (value[0] == u'.' && value[1] == u'\\') {
        skip = 2;
    }
    while (value[skip] == u'/') {
        ++skip;
    }
    result += value.midstr(skip, value.length() - skip);
    // Assigned last, so out may be the same string as folder or value.
    out = result;
}

}  // namespace ondrel
