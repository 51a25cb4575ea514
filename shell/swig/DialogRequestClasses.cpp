// DialogRequest and DialogResult: one showing of a dialog and how it ended. The manager owns both (the result lives
// inside its request); once the request has been cleaned up, every handle of either fails.
//
// Exit and the manager's CancelCurrentRequests end a request at most once: the first exit type stays in its result, and
// the manager hears of each exit once. Show shows a request at most once.

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

const swig_lua_method DialogRequest_methods[] = {{"GetURL", Method<&DialogRequest::GetURL>},
                                                 {"GetResult", Method<&DialogRequest::GetResult>},
                                                 {"Show", Method<&DialogRequest::Show>},
                                                 {"Exit", Method<&DialogRequest::Exit>},
                                                 {"GetType", Method<&DialogRequest::GetType>},
                                                 {"GetDialog", Method<&DialogRequest::GetDialog>},
                                                 {nullptr, nullptr}};
const swig_lua_attribute DialogRequest_attributes[] = {{"URL", Method<&DialogRequest::GetURL>, nullptr},
                                                       {"Result", Method<&DialogRequest::GetResult>, nullptr},
                                                       EventAttribute<&DialogRequest::OnShow>("OnShow"),
                                                       EventAttribute<&DialogRequest::OnExit>("OnExit"),
                                                       {nullptr, nullptr, nullptr}};

const swig_lua_method DialogResult_methods[] = {{"GetExitType", Method<&DialogResult::GetExitType>},
                                                {"SetExitType", Method<&DialogResult::SetExitType>},
                                                {"GetUserValue", Method<&DialogResult::GetUserValue>},
                                                {"SetUserValue", Method<&DialogResult::SetUserValue>},
                                                {nullptr, nullptr}};
const swig_lua_attribute DialogResult_attributes[] = {
    {"ExitType", Method<&DialogResult::GetExitType>, Method<&DialogResult::SetExitType>},
    {"UserValue", Method<&DialogResult::GetUserValue>, Method<&DialogResult::SetUserValue>},
    {nullptr, nullptr, nullptr}};

}  // namespace

swig_lua_class DialogRequest_class = {"DialogRequest",
                                      &TypeSlot<DialogRequest>,
                                      nullptr,
                                      nullptr,
                                      DialogRequest_methods,
                                      DialogRequest_attributes,
                                      kNoBases,
                                      kNoBaseNames,
                                      &DialogRequest::s_pvSwigType};
swig_lua_class DialogResult_class = {"DialogResult",
                                     &TypeSlot<DialogResult>,
                                     nullptr,
                                     nullptr,
                                     DialogResult_methods,
                                     DialogResult_attributes,
                                     kNoBases,
                                     kNoBaseNames,
                                     &DialogResult::s_pvSwigType};

}  // namespace Parvel::script
