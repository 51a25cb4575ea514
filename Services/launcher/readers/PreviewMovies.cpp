/*
 * Supplies the movies behind the page previews and the titles they translate. LoadPreviewMovie
 * reuses a movie the host already knows under the package's library name, and otherwise loads one
 * and registers it with the host. LocalizeTitle then works on the PreviewInfo filled there. A
 * script module has to be installed through SetPreviewScriptModule before a movie's Lua state is
 * created, or that state is offered none.
 */
#include "readers/PreviewMovies.h"

#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/LocaleID.h"

#include <lua.hpp>

namespace Orvo::Services::Launcher {
namespace {

constexpr std::int32_t kEnglishUnitedStates = 1033;
constexpr const char* kPreviewModule = "machine_status_svc";

// Shared by the setter and the Lua callback; null until an opener is installed.
PreviewModuleOpener& Opener() {
    static PreviewModuleOpener opener = nullptr;
    return opener;
}

// Offers the preview's scripts only the machine status module.
void OfferPreviewModule(lua_State* state) {
    if (Opener() == nullptr) return;
    // Sets package.preload under the module's name, where Lua's require looks first. Each value
    // pushed is popped again, so the stack ends as it began even when package or preload is not a
    // table.
    lua_getglobal(state, "package");
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, "preload");
        if (lua_istable(state, -1)) {
            lua_pushcfunction(state, Opener());
            lua_setfield(state, -2, kPreviewModule);
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
}

}  // namespace

void SetPreviewScriptModule(PreviewModuleOpener opener) { Opener() = opener; }

const char16_t* PreviewLocaleCode(std::int32_t lcid) {
    for (int i = 0; i < ondrel::LocaleID::GetLocaleIDCount(); ++i) {
        if (ondrel::LocaleID::GetLocaleIDByIndex(i).LCID == lcid) return ondrel::LocaleID::GetLocaleIDByIndex(i).code;
    }
    // The low ten bits hold the primary language: 2057 (0x809) and 1033 (0x409) both give 9. This
    // is a second pass so that an exact row wins even when a related one stands earlier in the
    // table.
    for (int i = 0; i < ondrel::LocaleID::GetLocaleIDCount(); ++i) {
        const ondrel::LocaleID& row = ondrel::LocaleID::GetLocaleIDByIndex(i);
        if ((row.LCID & 0x3FF) == (lcid & 0x3FF)) return row.code;
    }
    return ondrel::LocaleID::GetLocaleIDByLCID(kEnglishUnitedStates).code;
}

bool LoadPreviewMovie(PreviewInfo& info, LayoutPaths::Resolved& package, ondrel::Movie& host,
                      std::int32_t lcid) {
    ondrel::LibraryManager* hostLibraries = host.GetLibraryManager();
    if (hostLibraries == nullptr) return false;
    if (ondrel::Library* known = hostLibraries->GetLibraryByName(package.libraryName, false);
        known != nullptr && known->GetMovie() != nullptr) {
        info.movie = known->GetMovie();
        // The library name is asked for again only when the movie's path differs from the
        // remembered one; otherwise the copy kept in the package is used.
        if (const Bstrlib::BString moviePath = info.movie->GetPath(); moviePath != package.registeredPath) {
            package.registeredPath = moviePath;
            package.registeredName = known->GetName();
        }
        info.libraryName = package.registeredName;
        return true;
    }
    info.movie = new ondrel::Movie();
    // Connected ahead of Load so that a Lua state created during loading is not missed.
    info.movie->OnLuaStateCreated.Connect(&OfferPreviewModule);
    if (!info.movie->Load(package.path.data(), PreviewLocaleCode(lcid), true)) return false;
    // Reached only after a successful load, so a package that fails is not registered with the
    // host.
    hostLibraries->AddReferencedLibrary(info.movie.get());
    info.libraryName.trunc(0);
    if (ondrel::LibraryManager* own = info.movie->GetLibraryManager()) {
        if (ondrel::Library* library = own->GetLibrary(info.movie->GetPath(), false)) {
            info.libraryName = library->GetName();
        }
    }
    return true;
}

Bstrlib::BString LocalizeTitle(const PreviewInfo& info, const Bstrlib::BString& title) {
    if (title.length() < 4 || title[0] != u'[' || title[1] != u'[' || !info.movie) return title;
    // For "[[Home]]", eight units long, this takes four units from index 2 and looks up "Home".
    return info.movie->GetLocale()->GetString(title.midstr(2, title.length() - 4));
}

}  // namespace Orvo::Services::Launcher
