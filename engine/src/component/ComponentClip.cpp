/*
 * Attaches a clip whose character movie may differ from the movie it is placed in. Attaching first
 * edits the passed context, clearing the script state or names the clip's flags rule out, and only
 * then gives it to MovieClip. The character movie may be null, and the methods that use it check
 * for that first.
 */
#include "ondrel/ComponentClip.h"

#include "ondrel/LibraryManager.h"
#include "ondrel/Locale.h"
#include "ondrel/Movie.h"

namespace ondrel {

void* ComponentClip::s_pvSwigType = nullptr;

ComponentClip::ComponentClip(Movie* characterMovie, bool smartComponent, bool independentNamespace)
    : characterMovie_(characterMovie), smartComponent_(smartComponent), independentNamespace_(independentNamespace) {
    types_.AddType(GetType());
    typeName_ = GetType();
}

ComponentClip::~ComponentClip() = default;

const char16_t* ComponentClip::GetType() { return u"ComponentClip"; }

bool ComponentClip::OnAttached(ObjectContext context) {
    if (smartComponent_) {
        context.state = nullptr;
    }
    // A smart component drops both state and names; an independent namespace alone drops only the
    // names and keeps the state.
    if (smartComponent_ || independentNamespace_) {
        context.names = nullptr;
    }
    // A clip placed in its own character movie needs no link between locales.
    if (context.movie != nullptr && characterMovie_ != nullptr && context.movie != characterMovie_) {
        context.movie->GetLocale()->Link(characterMovie_->GetLocale());
    }
    return MovieClip::OnAttached(std::move(context));
}

void ComponentClip::ConnectExternalLuaBindings(ObjectContext& context) {
    if (characterMovie_ != nullptr) {
        characterMovie_->OnLuaStateCreated.Invoke(context.state);
    }
}

Library* ComponentClip::GetLibrary() {
    LibraryManager* manager = characterMovie_ != nullptr ? characterMovie_->GetLibraryManager() : nullptr;
    return manager != nullptr ? manager->GetLibrary(characterMovie_, false) : nullptr;
}

tarnwell::SwigScriptObject ComponentClip::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
