#pragma once
// What libraries, characters and component clips reach of their movie. The sanitizer's dynamic-type check needs the movie's and platform's
// type information, which the library emits only with their virtual functions; these reads go without it.

#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/Locale.h"
#include "ondrel/Movie.h"
#include "ondrel/Platform.h"

namespace ondrel::library_access {

#define ONDREL_LIBRARY_ACCESS __attribute__((no_sanitize("vptr")))

// Each takes a non-null movie.
ONDREL_LIBRARY_ACCESS inline bool CreateCharacter(Movie* movie, const Bstrlib::BString& typeName,
                                                  CharacterPtr& out) {
    Platform* platform = movie->GetPlatform();
    return platform != nullptr && platform->CreateCharacter(typeName, out);
}

ONDREL_LIBRARY_ACCESS inline Bstrlib::BString PathOf(const Movie* movie) { return movie->GetPath(); }

ONDREL_LIBRARY_ACCESS inline LibraryManager* ManagerOf(const Movie* movie) { return movie->GetLibraryManager(); }

ONDREL_LIBRARY_ACCESS inline Locale* LocaleOf(Movie* movie) { return movie->GetLocale(); }

// Fires the movie's script-state callback with the state.
ONDREL_LIBRARY_ACCESS inline void FireStateCreated(Movie* movie, lua_State* state) {
    movie->OnLuaStateCreated.Invoke(state);
}

#undef ONDREL_LIBRARY_ACCESS

}  // namespace ondrel::library_access
