#include "AsyncTask.h"

#include "ondrel/Debug.h"
#include "tarnwell/ThreadDispatcher.h"

#include <utility>

namespace Parvel::IO {

AsyncTask::~AsyncTask() = default;

void AsyncTask::Release() { intrusive_ptr_release(this); }

bool AsyncTask::Start() {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (m_hTaskThread) return false;
    const std::uint64_t run = run_ + 1;
    std::unique_ptr<platform::Thread> thread =
        platform::CurrentThreadLauncher().CreateSuspended([this, run] { ThreadProc(run); });
    if (!thread) return false;
    // A new thread already runs at normal priority.
    if (priority_ != static_cast<int>(TaskPriority::Normal)) thread->SetPriority(priority_);
    intrusive_ptr_add_ref(this);  // the thread's
    if (!thread->Resume()) {
        thread.reset();
        intrusive_ptr_release(this);
        return false;
    }
    run_ = run;
    m_hTaskThread = std::move(thread);
    return true;
}

// The thread is resumed only under threadMutex_, and ThreadProc looks at the handle under it, so it sees the
// handle that Start stored.
void AsyncTask::ThreadProc(std::uint64_t run) {
    const int result = Run();
    bool cancelled = false;
    {
        std::lock_guard<std::mutex> lock(threadMutex_);
        cancelled = !m_hTaskThread || run_ != run;
    }
    if (cancelled) {
        intrusive_ptr_release(this);
        return;
    }
    // The thread's reference passes to the posted call. When the UI thread is gone or closing, the call is dropped
    // here and the reference with it.
    const TaskReference task(this, false);
    CThreadDispatcher::PostToMainDispatcher([task, result, run] { task->OnTaskComplete(result, run); });
}

void AsyncTask::OnTaskComplete(int result, std::uint64_t run) {
    std::unique_ptr<platform::Thread> thread;
    {
        std::lock_guard<std::mutex> lock(threadMutex_);
        // A run cancelled and followed by a new one must not report through the new one's handle.
        if (run_ == run) thread = std::move(m_hTaskThread);
    }
    if (!thread) return;
    thread->Join();  // it has posted this call and only returns
    thread.reset();
    Completed(result);
    OnComplete.Invoke(TaskReference(this), result);
}

void AsyncTask::Cancel() {
    std::unique_ptr<platform::Thread> thread;
    {
        std::lock_guard<std::mutex> lock(threadMutex_);
        thread = std::move(m_hTaskThread);
    }
    if (thread) thread->Join();
}

bool AsyncTask::IsRunning() const {
    std::lock_guard<std::mutex> lock(threadMutex_);
    return m_hTaskThread != nullptr;
}

bool AsyncTask::IsCancelled() const { return !IsRunning(); }

void AsyncTask::SetPriority(int priority) {
    if (IsRunning()) ondrel::Debug::AssertFailure(u"!m_hTaskThread", u"imageloader", __LINE__);
    priority_ = priority;
}

void AsyncTask::Completed(int) {}

}  // namespace Parvel::IO

namespace tarnwell {

void ScriptArgument<Parvel::IO::TaskReference>::Push(LuaStateContext& context, const Parvel::IO::TaskReference& task) {
    if (!task) {
        lua_pushnil(context.GetState());
        return;
    }
    const SwigScriptObject object = task->GetScriptObject();
    if (object.type == nullptr) {
        lua_pushnil(context.GetState());
        return;
    }
    auto* counted = static_cast<CountedObject*>(task.get());
    if (SWIG_Lua_NewPointerObj(context.GetState(), object.object, object.type, 1, &ReleaseCountedObject, counted) != nullptr) {
        intrusive_ptr_add_ref(counted);
    }
}

}  // namespace tarnwell
