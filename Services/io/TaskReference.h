#pragma once
// The task as OnComplete hands it to its listeners: a counted reference, so a listener (native or script) that
// keeps the task keeps it alive after the completion has dropped its own reference.

#include "tarnwell/ScriptArgument.h"

#include <boost/intrusive_ptr.hpp>

namespace Parvel::IO {
class AsyncTask;
using TaskReference = boost::intrusive_ptr<AsyncTask>;
}  // namespace Parvel::IO

namespace tarnwell {

// A proxy of the task's concrete script class holding one reference; nil for no task.
template <>
struct ScriptArgument<Parvel::IO::TaskReference> {
    static void Push(LuaStateContext& context, const Parvel::IO::TaskReference& task);
};

}  // namespace tarnwell
