#pragma once
// URL: the system's address type (device files, the shell's own page addresses under a custom scheme such as
// "Parvel://", web resources). It keeps the text it was given and parses it lazily, on the first operation
// that needs the parts, into a type, an optional custom scheme, a path and a parameter map. WebURL adds the
// server part that an HTTP client needs.
//
// Reading operations may parse, so they are not const, and a URL must be used from one thread at a time.
// Text forms of a WebURL carry "user:password@" and the parameters in clear; a log line shows an address only
// through UrlLogText (or ToLogString, which gives it for a URL).

#include "Bstrlib/BString.h"
#include "tarnwell/URLParameters.h"

#include <cstdint>

namespace tarnwell {

enum URLType : int {
    URLType_Empty = 0,
    URLType_Relative = 1,
    URLType_File = 2,
    URLType_Http = 3,
    URLType_Https = 4,
    URLType_Custom = 5,
};

// A mask of the parts to leave out of URL::ToString.
enum URLParts : int {
    URLParts_None = 0,
    URLParts_ProtocolPrefix = 1,
    URLParts_Parameters = 2,
    URLParts_All = 3,
};

// How the second URL of URL::GetRelationship relates to the first.
enum URLRelationships : int {
    URLRelationships_RedheadedStepChild = 0,
    // The same location. Scripts get the bare number 1: this value has no script constant.
    URLRelationships_SameLocation = 1,
    URLRelationships_Peer = 2,
    URLRelationships_Ancestor = 3,
    URLRelationships_Descendant = 4,
};

class URL {
public:
    // Empty: type URLType_Empty, no text.
    URL();
    // Not parsed yet; the type is found when the text is parsed.
    explicit URL(const Bstrlib::BString& text);
    explicit URL(const char16_t* text);
    // The given type serves as the parse hint.
    URL(const Bstrlib::BString& text, URLType type);
    URL(const URL&) = default;
    URL& operator=(const URL&) = default;
    virtual ~URL();

    // The text as it stands: the whole address before parsing, the path afterwards.
    virtual Bstrlib::BString GetText();
    // Replaces the text without touching the parsed flag (after parsing this sets the path).
    virtual void SetText(const Bstrlib::BString& text);
    // The address without scheme and parameters (for a plain URL, the path).
    virtual Bstrlib::BString GetBody();
    // Sets the type; URLType_Empty also empties the path and the parameters.
    virtual void SetType(URLType type);
    // Parses the text once, with the current type as hint; later calls do nothing.
    void EnsureParsed();
    // True when not yet parsed and the text is non-empty.
    bool NeedsParse() const;

    URLType GetType();
    // Scheme prefix (unless masked out) + GetBody() + parameter text (unless masked out). File URLs have no
    // prefix, so their text form is the device path.
    Bstrlib::BString ToString(URLParts partsToLeaveOut = URLParts_None);
    // UrlLogText(ToString()): the form every log line shows.
    Bstrlib::BString ToLogString();
    // For URLType_Custom the scheme up to and including "://"; empty otherwise.
    Bstrlib::BString GetCustomProtocolName();
    // The parameter map inside this URL (parsed first); valid while the URL lives.
    URLParameters& GetParametersForSWIG();

    // Removes the separators at the end of the path, adds one backslash when the path is then non-empty,
    // then appends the segment.
    void AppendToPath(const Bstrlib::BString& segment);
    // Puts a directory in front of the path (after a leading separator); an empty directory changes nothing.
    void PushRootDirectory(const Bstrlib::BString& directory);
    // Removes and returns the first directory of the path; a single file name stays and gives empty text.
    Bstrlib::BString PopRootDirectory();
    // The last segment of the path without parameters; true when it is non-empty.
    bool GetFileName(Bstrlib::BString& name);
    bool GetPathWithoutParameters(Bstrlib::BString& name) { return GetFileName(name); }
    // Drops everything from the last separator of the path; true when the path was non-empty.
    bool RemoveLastPathElement();

    // The relative URL joined to the absolute one ("." and ".." are not interpreted). Throws
    // std::runtime_error when relative is not URLType_Relative or absolute is.
    static URL MakeAbsolute(URL absolute, URL relative);
    // How second relates to first, comparing directory by directory (parameters are not compared).
    static URLRelationships GetRelationship(URL first, URL second);
    // The path of the deeper of two URLs relative to the other one, when one lies below the other.
    // Throws std::runtime_error otherwise.
    static URL MakeRelative(URL first, URL second);
    // The process-wide file URL of the running program: the executable's device path (its path below the
    // device root, or "\<name>" when it lies outside the root), so names made absolute against it land in
    // the program's device folder. Built once, thread-safely; throws std::runtime_error when the program's
    // file cannot be found.
    static URL& GetCurrentModuleUrl();

protected:
    // Parses text with a type hint into type, custom scheme, path and parameters.
    virtual void Parse(const Bstrlib::BString& text, URLType hint);

    const Bstrlib::BString& path() const { return text_; }
    const URLParameters& parameters() const { return parameters_; }

private:
    bool parsed_ = false;
    URLParameters parameters_;
    Bstrlib::BString customProtocolName_;
    URLType type_ = URLType_Empty;
    Bstrlib::BString text_;
};

// The text of an address as a log line may show it: the user name and password replaced by "***" (whatever
// precedes the last '@' of the server part, after a leading "scheme://" up to the first separator or '?',
// for every kind of address), and "***" for the value of every query or fragment parameter whose name suggests
// a secret (it holds key, token, pass, pw, secret, auth or sig, or it is the access code "ac").
Bstrlib::BString UrlLogText(Bstrlib::BString text);

class WebURL : public URL {
public:
    // Port 80, empty server, user name and password.
    WebURL();
    explicit WebURL(const Bstrlib::BString& text);
    explicit WebURL(const char16_t* text);

    // The request path: "/" + path + parameter text.
    Bstrlib::BString GetText() override;
    // "user:password@" (when either is set) + server + ":port" (when not 0) + "/path" (when not empty).
    Bstrlib::BString GetBody() override;
    // URLType_Relative empties the server; URLType_Empty also clears port, server, user name and password.
    void SetType(URLType type) override;

    Bstrlib::BString GetServer();
    Bstrlib::BString GetUsername();
    Bstrlib::BString GetPassword();
    std::uint32_t GetPort();
    // "/" + path + parameter text: what an HTTP client sends as the request path.
    Bstrlib::BString GetPath();

protected:
    // The URL parse, then the server, user name, password and port are split off the path. Without a port
    // part an https address has port 443, any other keeps the port it had (80 when constructed).
    void Parse(const Bstrlib::BString& text, URLType hint) override;

private:
    static constexpr std::uint32_t kHttpPort = 80;
    static constexpr std::uint32_t kHttpsPort = 443;

    std::uint32_t port_ = kHttpPort;
    Bstrlib::BString server_;
    Bstrlib::BString username_;
    Bstrlib::BString password_;
};

}  // namespace tarnwell
