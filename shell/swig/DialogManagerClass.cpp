// DialogManager: the application's dialogs as page scripts ask for them and report their hand-overs. Requests, trees
// and events are the manager's: handles of them are borrowed (a request's handles fail once it has been cleaned up).

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

// The root item of a simple dialog; any other dialog fails with "Dialog passed is not a SimpleDialog.".
DialogItem& GetDialogTree(DialogManager&, Dialog& dialog) { return DialogManager::GetDialogTree(dialog); }

const swig_lua_method DialogManager_methods[] = {
    {"GetDialog", Method<&DialogManager::GetDialog>},
    {"GetDialogTree", Function<&GetDialogTree>},
    {"CancelCurrentRequests", Method<&DialogManager::CancelCurrentRequests>},
    {"CurrentlyShowingDialog", Method<&DialogManager::CurrentlyShowingDialog>},
    {"DialogInComplete", Method<&DialogManager::DialogInComplete>},
    {"DialogOutComplete", Method<&DialogManager::DialogOutComplete>},
    {nullptr, nullptr}};
const swig_lua_attribute DialogManager_attributes[] = {
    EventAttribute<&DialogManager::OnTopDialogIn>("OnTopDialogIn"),
    EventAttribute<&DialogManager::OnTopDialogOut>("OnTopDialogOut"),
    EventAttribute<&DialogManager::OnDialogIn>("OnDialogIn"),
    EventAttribute<&DialogManager::OnDialogOut>("OnDialogOut"),
    {nullptr, nullptr, nullptr}};

}  // namespace

swig_lua_class DialogManager_class = {"DialogManager",
                                      &TypeSlot<DialogManager>,
                                      nullptr,
                                      nullptr,
                                      DialogManager_methods,
                                      DialogManager_attributes,
                                      kNoBases,
                                      kNoBaseNames,
                                      nullptr};

}  // namespace Parvel::script
