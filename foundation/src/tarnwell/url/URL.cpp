/*
 * Splits an address into type, body and parameters, and edits it or writes it back from those
 * parts. Parsing is lazy: text_ holds the whole address until EnsureParsed runs, then only the
 * body, while the rest moves to type_, customProtocolName_ and parameters_. ToString, AppendToPath
 * and the getters for type and parameters call EnsureParsed first; GetText, GetBody and
 * GetFileName take text_ as it stands. UrlLogText works apart from this state and masks a finished
 * text.
 */
#include "tarnwell/URL.h"

#include "SecretParameters.h"
#include "UrlText.h"

namespace tarnwell {

using Bstrlib::BString;
using Bstrlib::BStringList;
namespace ut = urltext;

URL::URL() = default;

URL::URL(const BString& text) : text_(text) {}

URL::URL(const char16_t* text) : text_(text) {}

URL::URL(const BString& text, URLType type) : type_(type), text_(text) {}

URL::~URL() = default;

BString URL::GetText() { return text_; }

// parsed_ stays as it is, so text set after parsing is taken as a body and not split again.
void URL::SetText(const BString& text) { text_ = text; }

BString URL::GetBody() { return text_; }

void URL::SetType(URLType type) {
    type_ = type;
    if (type == URLType_Empty) {
        text_ = BString();
        parameters_.Clear();
    }
}

void URL::EnsureParsed() {
    if (!NeedsParse()) return;
    parsed_ = true;
    Parse(text_, type_);
}

bool URL::NeedsParse() const { return !parsed_ && text_.length() != 0; }

void URL::Parse(const BString& text, URLType hint) {
    if (text.length() == 0) {
        type_ = URLType_Empty;
        return;
    }
    customProtocolName_ = BString();

    BString rest = text;
    if (hint == URLType_Empty) {
        // Schemes count only at the start: "a?from=http://x" is a relative address with a parameter.
        struct KnownScheme {
            std::u16string_view prefix;
            URLType type;
        };
        static constexpr KnownScheme kKnown[] = {
            {u"file://", URLType_File}, {u"http://", URLType_Http}, {u"https://", URLType_Https}};
        type_ = URLType_Relative;
        bool known = false;
        for (const auto& scheme : kKnown) {
            if (ut::StartsWithCaseless(text, scheme.prefix)) {
                type_ = scheme.type;
                rest = ut::Tail(text, static_cast<std::int32_t>(scheme.prefix.size()));
                known = true;
                break;
            }
        }
        if (!known) {
            if (ut::FirstSeparator(text) == 0) {
                type_ = URLType_File;  // an absolute device path
            } else if (const std::int32_t end = ut::SchemeEnd(text); end > 0) {
                type_ = URLType_Custom;
                customProtocolName_ = text.midstr(0, end);
                rest = ut::Tail(text, end);
            }
        }
    } else if (hint != URLType_Relative) {
        type_ = hint;
        if (const std::int32_t end = ut::SchemeEnd(text); end > 0) {
            if (hint == URLType_Custom) customProtocolName_ = text.midstr(0, end);
            rest = ut::Tail(text, end);
        }
    }

    const std::int32_t question = ut::ParametersStart(rest);
    if (question < rest.length()) {
        BStringList pieces;
        ut::Tail(rest, question + 1).Split(pieces);
        for (const BString& piece : pieces) {
            const std::int32_t equals = piece.find(u'=', 0);
            if (equals < 0) continue;
            parameters_.AddParameter(piece.midstr(0, equals), ut::Tail(piece, equals + 1));
        }
    }
    // EnsureParsed passes text_ itself as text, so this assignment must come after the last read
    // of text.
    text_ = rest.midstr(0, question);
}

URLType URL::GetType() {
    EnsureParsed();
    return type_;
}

BString URL::ToString(URLParts partsToLeaveOut) {
    EnsureParsed();
    BString text;
    if ((partsToLeaveOut & URLParts_ProtocolPrefix) == 0) {
        switch (type_) {
        case URLType_Http: text = u"http://"; break;
        case URLType_Https: text = u"https://"; break;
        case URLType_Custom: text = customProtocolName_; break;
        default: break;  // file URLs stay bare: callers use their text as a device path
        }
    }
    text += GetBody();
    if ((partsToLeaveOut & URLParts_Parameters) == 0) text += parameters_.ToString();
    return text;
}

BString URL::ToLogString() { return UrlLogText(ToString()); }

BString UrlLogText(BString text) {
    // Every form may carry "user:password@" (an unknown scheme, a file or relative address, a scheme that
    // does not begin the text), so the rule goes by the text alone: the part after a leading scheme, up to
    // the first separator or '?', is the server part, and all of it before its last '@' is hidden. A '#' does
    // not end it: a password may hold one, and hiding a fragment's '@' as well costs nothing.
    const std::int32_t start = ut::SchemeEnd(text);
    std::int32_t end = start;
    while (end < text.length() && !ut::IsSeparator(text[end]) && text[end] != u'?') ++end;
    std::int32_t at = end - 1;
    while (at >= start && text[at] != u'@') --at;
    if (at >= start) text.replace(start, at - start, BString(u"***"));
    // The first '?' or '#' is enough, as MaskSecretParameters works from there to the end.
    for (std::int32_t i = 0; i < text.length(); ++i) {
        if (text[i] == u'?' || text[i] == u'#') {
            ut::MaskSecretParameters(text, i);
            break;
        }
    }
    return text;
}

BString URL::GetCustomProtocolName() {
    EnsureParsed();
    return customProtocolName_;
}

URLParameters& URL::GetParametersForSWIG() {
    EnsureParsed();
    return parameters_;
}

void URL::AppendToPath(const BString& segment) {
    // Without the split, the segment would land behind the query.
    EnsureParsed();
    BString path = text_;
    path.rtrim(u"\\/");
    if (path.length() != 0) path += u'\\';
    path += segment;
    SetText(path);
}

void URL::PushRootDirectory(const BString& directory) {
    if (directory.length() == 0) return;
    BString prefix = directory;
    if (!ut::IsSeparator(prefix[prefix.length() - 1])) prefix += u'/';
    BString path = text_;
    // A leading separator stays in front: "a" pushed onto "\b" gives "\a/b".
    path.insert(path.length() != 0 && ut::IsSeparator(path[0]) ? 1 : 0, prefix);
    SetText(path);
}

// An empty result marks the end of the directory chain, which the loop in PopCommonDirectories
// relies on. "\a\b.txt" gives "a" and leaves the relative "b.txt"; the next call returns an empty
// string and keeps "b.txt".
BString URL::PopRootDirectory() {
    EnsureParsed();
    BString path = text_;
    path.ltrim(u"\\");
    path.ltrim(u"/");
    if (const std::int32_t separator = ut::FirstSeparator(path); separator >= 0) {
        SetText(ut::Tail(path, separator + 1));
        SetType(URLType_Relative);
        return path.midstr(0, separator);
    }
    // A last element without a dot counts as a directory, and popping it leaves the URL empty.
    // path is a copy, so it outlives the clearing in SetType.
    if (path.find(u'.', 0) < 0) {
        SetType(URLType_Empty);
        return path;
    }
    return BString();  // a file name is not a directory
}

bool URL::GetFileName(BString& name) {
    // Unparsed text may still hold its query, so the search stops there: for "a/b.txt?x=1" end is
    // 7 and separator 1, and the five characters from 2 give "b.txt".
    const std::int32_t end = ut::ParametersStart(text_);
    const std::int32_t separator = ut::LastSeparator(text_, end);
    name = text_.midstr(separator + 1, end - separator - 1);
    return name.length() != 0;
}

// The result tells whether there was text to cut, not whether some is left.
bool URL::RemoveLastPathElement() {
    const bool hadPath = text_.length() != 0;
    const std::int32_t separator = ut::LastSeparator(text_, ut::ParametersStart(text_));
    SetText(separator < 0 ? BString() : text_.midstr(0, separator));
    return hadPath;
}

}  // namespace tarnwell
