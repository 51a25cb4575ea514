// Language, shared_ptrLanguage and Locale: string tables that scripts load and link into the movie's locale,
// and the module function Language_Create.

#include "Classes.h"
#include "LocaleFunctions.h"
#include "NativeTypes.h"

#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;
using Bstrlib::BString;
using LanguageRef = boost::shared_ptr<Language>;

// Pushes a new owned reference to a language read from the path at `index`. The path's 16-bit characters
// go to the engine as they are; without a text the engine reports the missing path and the reference is
// empty.
int PushCreatedLanguage(lua_State* L, int index) {
    LanguageRef language;
    if (lua_type(L, index) == LUA_TSTRING) {
        const BString path = tarnwell::lua::ToBString(L, index);
        language = Language::Create(path.data());
    } else {
        language = Language::Create(nullptr);
    }
    SWIG_Lua_NewPointerObj(L, new LanguageRef(std::move(language)), TypeSlot<LanguageRef>, 1);
    return 1;
}

int LanguageCreateBody(lua_State* L) { return PushCreatedLanguage(L, 1); }

// ---- shared_ptrLanguage -------------------------------------------------------------------------------

constexpr char kNewReference[] = "new_shared_ptrLanguage";

// A reference to a language joins the owner that already shares it, so it never outlives the language nor
// deletes it under that owner; nil gives an empty reference.
LanguageRef* ReferenceTo(Language* language) {
    return new LanguageRef(language != nullptr ? language->Share() : LanguageRef());
}

bool TakesLanguageForm(lua_State* L) {
    if (!lua_isuserdata(L, 1) && !lua_isnil(L, 1)) {
        return false;
    }
    void* object = nullptr;
    return SWIG_Lua_ConvertPtr(L, 1, &object, TypeSlot<Language>, 0) == 0;
}

// No argument: an empty reference; one argument: a language (or nil) or a reference to copy.
int NewReferenceBody(lua_State* L) {
    LanguageRef* made = nullptr;
    switch (lua_gettop(L)) {
        case 0:
            made = new LanguageRef();
            break;
        case 1:
            made = TakesLanguageForm(L)
                       ? ReferenceTo(tarnwell::swig::detail::ConvertObject<Language>(L, 1, 0))
                       : new LanguageRef(tarnwell::swig::detail::ConvertReference<LanguageRef>(L, 1, 0));
            break;
        default:
            RaiseNoMatchingOverload(L, kNewReference);
    }
    SWIG_Lua_NewPointerObj(L, made, TypeSlot<LanguageRef>, 1);
    return 1;
}

Language* Deref(LanguageRef& reference) { return reference.get(); }

// reference:Create(path): a new reference as Language_Create makes; the reference itself is not used.
int CreateBody(lua_State* L) {
    tarnwell::swig::detail::ConvertSelf<LanguageRef>(L);
    return PushCreatedLanguage(L, 2);
}

const swig_lua_method shared_ptrLanguage_methods[] = {
    {"__deref__", Function<&Deref>}, {"Create", tarnwell::lua::Guarded<&CreateBody>}, {nullptr, nullptr}};
const swig_lua_attribute shared_ptrLanguage_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* shared_ptrLanguage_bases[] = {nullptr};
const char* shared_ptrLanguage_base_names[] = {nullptr};

// ---- Language -----------------------------------------------------------------------------------------

const swig_lua_method Language_methods[] = {{nullptr, nullptr}};
const swig_lua_attribute Language_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Language_bases[] = {nullptr};
const char* Language_base_names[] = {nullptr};

// ---- Locale -------------------------------------------------------------------------------------------

// The file name's 16-bit characters go to the locale as they are.
BString LanguagePath(Locale& locale, const BString& fileName) { return locale.GetLanguagePath(fileName.data()); }
// Links the referenced table (the locale keeps it weakly, so the link ends with the language).
bool Link(Locale& locale, const LanguageRef& language) { return locale.Link(language); }

const swig_lua_method Locale_methods[] = {{"GetString", Method<&Locale::GetString>},
                                          {"GetLanguagePath", Function<&LanguagePath>},
                                          {"Link", Function<&Link>},
                                          {nullptr, nullptr}};
const swig_lua_attribute Locale_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Locale_bases[] = {nullptr};
const char* Locale_base_names[] = {nullptr};

}  // namespace

int LanguageCreate(lua_State* L) { return tarnwell::lua::Guarded<&LanguageCreateBody>(L); }

swig_lua_class shared_ptrLanguage_class = {
    "shared_ptrLanguage",     &TypeSlot<LanguageRef>,        tarnwell::lua::Guarded<&NewReferenceBody>,
    Destructor<LanguageRef>,  shared_ptrLanguage_methods,    shared_ptrLanguage_attributes,
    shared_ptrLanguage_bases, shared_ptrLanguage_base_names, nullptr};

// Scripts reach languages only through references: a language handle never deletes anything.
swig_lua_class Language_class = {"Language",     &TypeSlot<Language>, nullptr,
                                 nullptr,        Language_methods,    Language_attributes,
                                 Language_bases, Language_base_names, nullptr};

// The movie's locale is a global that scripts never own.
swig_lua_class Locale_class = {"Locale",           &TypeSlot<Locale>, nullptr,
                               Destructor<Locale>, Locale_methods,    Locale_attributes,
                               Locale_bases,       Locale_base_names, &Locale::s_pvSwigType};

}  // namespace ondrel::script
