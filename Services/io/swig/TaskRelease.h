#pragma once
// Tasks are counted: every proxy of one holds a reference, and collecting the proxy releases it.

#include "Parvel/script/Conventions.h"

#include "AsyncTask.h"

namespace Parvel::IO::script {

// The class destructor of the task classes: one reference released.
template <class Task>
void ReleaseTask(void* task) {
    static_cast<Task*>(task)->Release();
}

// A new task held by the one reference of its proxy.
template <class Task>
Task* NewTask() {
    return new Task();
}

template <class Task>
constexpr lua_CFunction kTaskConstructor =
    Parvel::script::Function<&NewTask<Task>, Parvel::script::CountedIntrusive<Task>>;

// The task classes derive from AsyncTask.
inline swig_lua_class* kTaskBases[] = {nullptr, nullptr};
inline const char* kTaskBaseNames[] = {"Parvel::IO::AsyncTask *", nullptr};

}  // namespace Parvel::IO::script
