// MachineStatus: its constructor, its methods, the 97 value attributes (from the machine status table) and the
// module's one function. Value handles are tied to the MachineStatus handle they came from, which they keep
// alive: a page that keeps a value and drops its MachineStatus still reads a live value.

#include "ModuleTypes.h"
#include "Time.h"

#include "platform/DebugOutput.h"
#include "platform/ShellLibrary.h"
#include "platform/WallClock.h"
#include "tarnwell/swig/Wrap.h"

namespace Parvel::Services::script {
namespace {

using namespace tarnwell::swig;

// The platform messaging's notification classes of new mail and new text messages.
constexpr platform::CLSID kMailNotification = {
    0xA877D65A, 0x239C, 0x47A7, {0x93, 0x04, 0x0D, 0x34, 0x7F, 0x58, 0x04, 0x08}};
constexpr platform::CLSID kSmsNotification = {
    0xA877D65B, 0x239C, 0x47A7, {0x93, 0x04, 0x0D, 0x34, 0x7F, 0x58, 0x04, 0x08}};

bool RemoveNotification(const platform::CLSID& notificationClass, const char16_t* failure) {
    if (platform::shell_library::Entry157(&notificationClass, 0) < 0) {
        platform::OutputDebugString(failure);
        return false;
    }
    return true;
}

// These methods do not use their object, but their wrappers still check it.
bool RemoveMailNotification(MachineStatus&) {
    return RemoveNotification(kMailNotification, u"ERROR: SHNotificationRemove - emailNotify");
}
bool RemoveSMSNotification(MachineStatus&) {
    return RemoveNotification(kSmsNotification, u"ERROR: SHNotificationRemove - smsNotify");
}
bool SetSystemTimeByCurrentSystemTime(MachineStatus&) {
    platform::SYSTEMTIME now{};
    platform::GetSystemTime(&now);
    return platform::SetSystemTime(&now) != 0;
}

const swig_lua_method MachineStatus_methods[] = {
    {"GetNextAlarm", Method<&MachineStatus::GetNextAlarm>},
    {"RemoveMailNotification", Function<&RemoveMailNotification>},
    {"RemoveSMSNotification", Function<&RemoveSMSNotification>},
    {"SetSystemTimeByCurrentSystemTime", Function<&SetSystemTimeByCurrentSystemTime>},
    {"IsCurrentAppointmentExpired", Method<&MachineStatus::IsCurrentAppointmentExpired>},
    {"ForceRegistrySync", Method<&MachineStatus::ForceRegistrySync>},
    {nullptr, nullptr}};

const swig_lua_attribute MachineStatus_attributes[] = {
#define PARVEL_ITEM_ATTRIBUTE(kind, name, ...) {#name, Getter<&MachineStatus::name, Dependent>, nullptr},
    PARVEL_MACHINE_STATUS_ITEMS(PARVEL_ITEM_ATTRIBUTE)
#undef PARVEL_ITEM_ATTRIBUTE
        {nullptr, nullptr, nullptr}};
swig_lua_class* MachineStatus_bases[] = {nullptr};
const char* MachineStatus_base_names[] = {nullptr};

Bstrlib::BString GetPhoneNumber() { return MachineStatus::GetPhoneNumber(); }

}  // namespace

swig_lua_class MachineStatus_class = {"MachineStatus",           &TypeSlot<MachineStatus>, Constructor<MachineStatus>,
                                      Destructor<MachineStatus>, MachineStatus_methods,    MachineStatus_attributes,
                                      MachineStatus_bases,       MachineStatus_base_names, nullptr};

const swig_lua_method kMachineStatusFunctions[] = {{"MachineStatus_GetPhoneNumber", Function<&GetPhoneNumber>},
                                                   {nullptr, nullptr}};

}  // namespace Parvel::Services::script
