// The tray-icon mirror's script module: CShellNotifyIcon and the engine classes it hands out (declared here,
// defined by the engine's module: Image, ILuaEvent, out_param_bool).

#include "ShellNotifyIconModule.h"

#include "CShellNotifyIcon.h"

#include "ondrel/script/CountedImage.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"
#include "tarnwell/swig/Wrap.h"

namespace Parvel::Services::ShellNotifyIcon {
namespace {

using namespace tarnwell::swig;

// The entry's image, or null; the handle takes its own counted reference (the entry keeps its own meanwhile).
ondrel::Image* GetIconImage(CShellNotifyIcon& tray, int index) { return tray.GetIconImage(index).get(); }

// Gives the address of a member, so the event lives exactly as long as the tray object.
tarnwell::detail::ILuaEvent* OnUpdateOf(CShellNotifyIcon& tray) { return &tray.OnUpdate; }

// Scripts call InitializeShareMemory under the shorter name Initialize. GetIconImage needs the
// CountedImage policy because a raw pointer is returned after the smart pointer that supplied it
// has gone.
const swig_lua_method CShellNotifyIcon_methods[] = {
    {"Initialize", Method<&CShellNotifyIcon::InitializeShareMemory>},
    {"GetIconImage", Function<&GetIconImage, ondrel::script::CountedImage>},
    {"SendEvent", Method<&CShellNotifyIcon::SendEvent>},
    {nullptr, nullptr}};
// The event handle keeps the object's handle alive.
const swig_lua_attribute CShellNotifyIcon_attributes[] = {{"OnUpdate", Function<&OnUpdateOf, Dependent>, nullptr},
                                                          {nullptr, nullptr, nullptr}};
swig_lua_class* CShellNotifyIcon_bases[] = {nullptr};
const char* CShellNotifyIcon_base_names[] = {nullptr};

// The record takes the address of the type slot, not its content, so it can be built before the
// type table has been set up.
swig_lua_class CShellNotifyIcon_class = {"CShellNotifyIcon",        &TypeSlot<CShellNotifyIcon>,
                                         Constructor<CShellNotifyIcon>, Destructor<CShellNotifyIcon>,
                                         CShellNotifyIcon_methods,  CShellNotifyIcon_attributes,
                                         CShellNotifyIcon_bases,    CShellNotifyIcon_base_names,
                                         nullptr};

// Sorted by mangled name.
swig_type_info type_CShellNotifyIcon = MakeType<CShellNotifyIcon>(
    "_p_Parvel__Services__ShellNotifyIcon__CShellNotifyIcon", "Parvel::Services::ShellNotifyIcon::CShellNotifyIcon *");
// The engine's module defines the classes of these three types. Here they are declared only so
// that handles made by this module carry the right type.
ForeignType<ondrel::Image> type_Image;
ForeignType<tarnwell::out_param<bool>> type_out_param_bool;
ForeignType<tarnwell::detail::ILuaEvent> type_ILuaEvent;

// The first entry accepts the type itself and CastEnd closes the list; no other type converts to
// it.
swig_cast_info casts_CShellNotifyIcon[] = {CastFrom(type_CShellNotifyIcon), CastEnd()};

const swig_type_entry kTypes[] = {
    TypeEntry<CShellNotifyIcon>(type_CShellNotifyIcon, casts_CShellNotifyIcon),
    type_Image.Entry(),
    type_out_param_bool.Entry(),
    type_ILuaEvent.Entry(),
};

// The record is built on the first call, when the tables above are ready, and is the same object
// on later calls. Its size follows kTypes, so a new row needs no other change.
ModuleRecord<std::size(kTypes)>& Record() {
    static ModuleRecord<std::size(kTypes)> record(kTypes);
    return record;
}

// The module has no free functions and no constants, but both tables still need their closing row.
const swig_lua_method kFunctions[] = {{nullptr, nullptr}};
swig_lua_class* const kClasses[] = {&CShellNotifyIcon_class, nullptr};
const swig_lua_const_info kConstants[] = {{0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace
}  // namespace Parvel::Services::ShellNotifyIcon

// Stands outside the namespaces to match the header's declaration; the using line makes the names
// above reachable.
int luaopen_shellnotifyicon_svc(lua_State* L) {
    using namespace Parvel::Services::ShellNotifyIcon;
    // This struct lives on the stack for the length of the call, while the tables it points to are
    // static.
    const swig_lua_module module{Record().get(), kFunctions, kClasses, kConstants};
    return SWIG_Lua_OpenModule(L, module);
}
