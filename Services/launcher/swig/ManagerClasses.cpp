// The six launch managers and the module's functions: the managers' and the controller's instances and the
// program list's active index.

#include "ModuleTypes.h"

#include "Parvel/UserLocale.h"
#include "Parvel/script/Conventions.h"
#include "ondrel/Asset.h"
#include "ondrel/script/ListClassTables.h"

namespace Orvo::Services::Launcher::script {
namespace {

using namespace Parvel::script;

// Holds the tables for one manager type; as static members they last as long as the class records
// that point to them. Five managers use the whole set. ParvelManager takes just kGetLaunchItems
// and attributes, because its list needs a host first.
template <class Manager>
struct ManagerMembers {
    // The event is a member of the manager, so the result points into it and is wrapped as
    // Dependent. The return type turns each manager's own event type into the interface that
    // scripts connect to.
    static tarnwell::detail::ILuaEvent* OnUpdateOf(Manager& manager) { return &manager.OnUpdate; }

    static constexpr lua_CFunction kGetLaunchItems = ondrel::script::kNewCollection<&Manager::GetLaunchItems>;
    static constexpr lua_CFunction kOnUpdate = Function<&OnUpdateOf, Dependent>;
    static inline const swig_lua_method methods[] = {{"GetLaunchItems", kGetLaunchItems},
                                                     {"Update", Method<&Manager::Update>},
                                                     {nullptr, nullptr}};
    // Reading OnUpdate gives the event object; assigning to it raises an error, so a script cannot
    // replace the event by mistake.
    static inline const swig_lua_attribute attributes[] = {{"OnUpdate", kOnUpdate, &RaiseImmutable},
                                                           {nullptr, nullptr, nullptr}};

    // The managers live until the program ends: scripts never own one.
    static swig_lua_class Record(const char* name) {
        return {name, &TypeSlot<Manager>, nullptr, nullptr, methods, attributes, kNoBases, kNoBaseNames, nullptr};
    }
};

// The page list is read for the movie of the script that asks (its previews are registered with that movie)
// in the user's language.
ondrel::Movie* HostMovie(lua_State* L) {
    // Pushes one value in every case: nil when the global is not set. The pop below matches it on
    // both outcomes.
    lua_getglobal(L, "_root");
    void* root = nullptr;
    // Zero is SWIG's success code. The null test is needed as well, because SWIG converts nil
    // successfully into a null pointer. The last argument, 0, asks for no transfer of ownership.
    const bool found = SWIG_Lua_ConvertPtr(L, -1, &root, TypeSlot<ondrel::Asset>, 0) == 0 && root != nullptr;
    // The stack must be back as it was, because ParvelGetLaunchItemsBody goes on to pass it to
    // kGetLaunchItems, which reads its arguments from it.
    lua_pop(L, 1);
    return found ? static_cast<ondrel::Asset*>(root)->GetMovie() : nullptr;
}

// Runs in place of the common GetLaunchItems: convert self, set the host on the builder, then hand
// over to the common wrapper.
int ParvelGetLaunchItemsBody(lua_State* L) {
    ParvelManager& manager = tarnwell::swig::detail::ConvertSelf<ParvelManager>(L);
    // This must come before the list is read. The host is stored in the manager's builder and not
    // passed with the call, so it is set again on every call. A script without a usable _root sets
    // a null movie here.
    manager.GetBuilder().SetHost(HostMovie(L), Parvel::UserLocaleID());
    // A direct C call shares the current Lua stack, so the wrapper finds self where the script put
    // it, and its result count is passed on unchanged.
    return ManagerMembers<ParvelManager>::kGetLaunchItems(L);
}

// Update is wrapped directly and does not set the host; only GetLaunchItems does.
const swig_lua_method ParvelManager_methods[] = {
    {"GetLaunchItems", tarnwell::lua::Guarded<&ParvelGetLaunchItemsBody>},
    {"Update", Method<&ParvelManager::Update>},
    {nullptr, nullptr}};

swig_lua_class ProgramManager_class = ManagerMembers<ProgramManager>::Record("ProgramManager");
swig_lua_class ProgramFolderManager_class = ManagerMembers<ProgramFolderManager>::Record("ProgramFolderManager");
// Written out because Record would install the common method table, whose GetLaunchItems skips the
// host. The other fields match what Record produces.
swig_lua_class ParvelManager_class = {"ParvelManager",
                                      &TypeSlot<ParvelManager>,
                                      nullptr,
                                      nullptr,
                                      ParvelManager_methods,
                                      ManagerMembers<ParvelManager>::attributes,
                                      kNoBases,
                                      kNoBaseNames,
                                      nullptr};
swig_lua_class OperatorManager_class = ManagerMembers<OperatorManager>::Record("OperatorManager");
swig_lua_class PhoneManager_class = ManagerMembers<PhoneManager>::Record("PhoneManager");
swig_lua_class CompositeManager_class = ManagerMembers<CompositeManager>::Record("CompositeManager");

// ActiveIndex is a static member, so there is one value for the whole program and not one per item
// or list. That is why it is offered through module functions.
std::int32_t GetActiveIndex() { return ProgramItem::ActiveIndex; }
// The index is stored as given, with no range check: -1 or a value past the end of the list is
// kept and read back.
void SetActiveIndex(std::int32_t index) { ProgramItem::ActiveIndex = index; }

// The instance functions return a pointer so that scripts get a handle to the one object and not a
// copy. The managers' records have no destructor, so collecting the handle leaves the object
// alone.
ProgramManager* ProgramManagerInstance() { return &ProgramManager_Instance(); }
ProgramFolderManager* ProgramFolderManagerInstance() { return &ProgramFolderManager_Instance(); }
ParvelManager* ParvelManagerInstance() { return &ParvelManager_Instance(); }
OperatorManager* OperatorManagerInstance() { return &OperatorManager_Instance(); }
PhoneManager* PhoneManagerInstance() { return &PhoneManager_Instance(); }
CompositeManager* CompositeManagerInstance() { return &CompositeManager_Instance(); }
PlayerController* PlayerControllerInstance() { return &PlayerController::Instance(); }

}  // namespace

// The bound repeats the one in ModuleTypes.h, and Module.cpp counts it with std::size. A new
// manager needs a record, an entry here, both bounds raised and an instance function below, as
// scripts have no constructor for it.
swig_lua_class* const kManagerClasses[6] = {&ProgramManager_class,  &ProgramFolderManager_class,
                                            &ParvelManager_class,   &OperatorManager_class,
                                            &PhoneManager_class,    &CompositeManager_class};

// The header declares this array without a bound, so the null pair is the only mark of its end.
// The names follow SWIG's Class_Member form for static members and become part of what scripts
// call.
const swig_lua_method kLauncherFunctions[] = {
    {"ProgramItem_GetActiveIndex", Function<&GetActiveIndex>},
    {"ProgramItem_SetActiveIndex", Function<&SetActiveIndex>},
    {"ProgramManager_Instance", Function<&ProgramManagerInstance>},
    {"ProgramFolderManager_Instance", Function<&ProgramFolderManagerInstance>},
    {"ParvelManager_Instance", Function<&ParvelManagerInstance>},
    {"OperatorManager_Instance", Function<&OperatorManagerInstance>},
    {"PhoneManager_Instance", Function<&PhoneManagerInstance>},
    {"CompositeManager_Instance", Function<&CompositeManagerInstance>},
    {"PlayerController_Instance", Function<&PlayerControllerInstance>},
    {nullptr, nullptr}};

}  // namespace Orvo::Services::Launcher::script
