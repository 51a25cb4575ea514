#pragma once
// Where the layout file and its preview packages lie, kept between page-list requests. A name in the layout
// and the program's own address decide both the device path and the library name a package is filed under,
// and working them out costs more than reading a page, so each name is resolved once while the program's
// address stays the same.

#include "Bstrlib/BString.h"
#include "tarnwell/URL.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace Orvo::Services::Launcher {

class LayoutPaths {
public:
    struct Resolved {
        tarnwell::URL address;         // the name made absolute (ResolveLayoutPath)
        Bstrlib::BString path;         // its device path
        Bstrlib::BString libraryName;  // the name a library manager files the package at path under
        // The path of the movie last found registered under libraryName, and that movie's own library name
        // (Library::GetName, a function of the movie's path).
        Bstrlib::BString registeredPath;
        Bstrlib::BString registeredName;
    };

    // Starts a request. Everything is resolved again when the program's address changed since the last one;
    // names the last request did not ask for are dropped, so the table holds one layout's names.
    void BeginRequest();
    // The name resolved against the folder of the shell's "parvel.xml"; valid until the next BeginRequest.
    // Throws as ResolveLayoutPath does for a name that is not relative.
    Resolved& Get(const Bstrlib::BString& name);

private:
    struct Entry {
        Resolved resolved;
        std::uint64_t request;  // the last request that asked for the name
    };
    struct NameHash {
        std::size_t operator()(const Bstrlib::BString& name) const {
            return std::hash<std::u16string_view>()(Bstrlib::View(name));
        }
    };

    Bstrlib::BString moduleAddress_;  // the program's address the names were resolved against
    std::uint64_t request_ = 0;
    std::unordered_map<Bstrlib::BString, Entry, NameHash> entries_;
};

}  // namespace Orvo::Services::Launcher
