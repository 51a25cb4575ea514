// AsyncTask, the base of the loaders, and the two enumerations (scripts see only their constants).

#include "Classes.h"
#include "Immutable.h"
#include "TaskRelease.h"

#include "AsyncTask.h"
#include "EncoderType.h"

#include "Parvel/script/Conventions.h"

namespace Parvel::IO::script {
namespace {

using namespace Parvel::script;

// GetPriority and SetPriority also back the Priority attribute below, so a change to either
// reaches scripts both ways. The null pair ends the table.
const swig_lua_method AsyncTask_methods[] = {{"Cancel", Method<&AsyncTask::Cancel>},
                                             {"IsRunning", Method<&AsyncTask::IsRunning>},
                                             {"GetPriority", Method<&AsyncTask::GetPriority>},
                                             {"SetPriority", Method<&AsyncTask::SetPriority>},
                                             {nullptr, nullptr}};
// OnComplete takes only the getter from EventAttribute; its setter is RaiseImmutable, so assigning
// to it from a script goes there.
const swig_lua_attribute AsyncTask_attributes[] = {
    {"Priority", Method<&AsyncTask::GetPriority>, Method<&AsyncTask::SetPriority>},
    {"OnComplete", EventAttribute<&AsyncTask::OnComplete>("OnComplete").getmethod, &RaiseImmutable},
    {nullptr, nullptr, nullptr}};

}  // namespace

// The null third field leaves the class without a constructor for scripts. Its destructor drops
// one reference instead of deleting, since other holders may still need the task.
swig_lua_class AsyncTask_class = {"AsyncTask",         &TypeSlot<AsyncTask>, nullptr, &ReleaseTask<AsyncTask>,
                                  AsyncTask_methods,   AsyncTask_attributes, kNoBases, kNoBaseNames,
                                  nullptr};

swig_lua_class TaskPriority_class = MemberlessClass("TaskPriority", &TypeSlot<TaskPriority>);

// Enumeration values are not counted like tasks, hence Destructor here in place of ReleaseTask.
swig_lua_class EncoderType_class = {"EncoderType", &TypeSlot<EncoderType>, nullptr, Destructor<EncoderType>,
                                    kNoMethods,    kNoAttributes,          kNoBases, kNoBaseNames,
                                    nullptr};

}  // namespace Parvel::IO::script
