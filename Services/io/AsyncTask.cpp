#include "AsyncTask.h"

#include "ondrel/Debug.h"
#include "tarnwell/ThreadDispatcher.h"

#include <utility>

namespace Parvel::IO {

namespace {

std::atomic<std::size_t> g_runningThreads{0};

}  // namespace

std::size_t AsyncTask::RunningThreads() { return g_runningThreads.load(); }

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
    ++g_runningThreads;
    if (!thread->Resume()) {
        thread.reset();
        --g_runningThreads;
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
    CThreadDispatcher* dispatcher = cancelled ? nullptr : CThreadDispatcher::FindMainDispatcher();
    if (dispatcher == nullptr) {
        intrusive_ptr_release(this);
        --g_runningThreads;
        return;
    }
    {
        // The thread's reference passes to the posted call.
        const TaskReference task(this, false);
        dispatcher->Post(dispatcher->NextClientId(), [task, result, run] { task->OnTaskComplete(result, run); });
    }
    --g_runningThreads;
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
