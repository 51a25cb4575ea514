/*
 * Holds the launcher's managers as function-local statics, so each is built on first use and later
 * calls return the same object. The registry-backed ones get their source key here.
 */
#include "managers/Managers.h"

namespace Orvo::Services::Launcher {
namespace {

constexpr const char16_t* kProgramSource = u"Software\\Orvo\\Vortan\\Program";
constexpr const char16_t* kOperatorSource = u"Software\\Orvo\\Vortan\\Operator";
constexpr const char16_t* kCompositeSource = u"Software\\Orvo\\Parvel\\ProgramLauncher";

}  // namespace

// The key is given twice, to the builder that reads the slots and to the access that writes them.
// Both must name the same key, or Update would write where the next rebuild does not look.
ProgramManager& ProgramManager_Instance() {
    static ProgramManager manager{ProgramBuilder{Bstrlib::BString(kProgramSource)},
                                  SlotSourceAccess{Bstrlib::BString(kProgramSource)}};
    return manager;
}

OperatorManager& OperatorManager_Instance() {
    // Slots are read from the registry, but Update ends in ReadOnlySourceAccess::Write, which
    // returns false.
    static OperatorManager manager{OperatorBuilder{Bstrlib::BString(kOperatorSource)}, ReadOnlySourceAccess{}};
    return manager;
}

CompositeManager& CompositeManager_Instance() {
    static CompositeManager manager{CompositeBuilder{Bstrlib::BString(kCompositeSource)},
                                    SlotSourceAccess{Bstrlib::BString(kCompositeSource)}};
    return manager;
}

ProgramFolderManager& ProgramFolderManager_Instance() {
    static ProgramFolderManager manager{ProgramFolderBuilder{}, ReadOnlySourceAccess{}};
    return manager;
}

ParvelManager& ParvelManager_Instance() {
    // The list stays empty until SetHost, reached through GetBuilder, has been given a movie.
    static ParvelManager manager{ParvelBuilder{}, ReadOnlySourceAccess{}};
    return manager;
}

PhoneManager& PhoneManager_Instance() {
    static PhoneManager manager{PhoneBuilder{}, ReadOnlySourceAccess{}};
    return manager;
}

}  // namespace Orvo::Services::Launcher
