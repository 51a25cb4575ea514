#pragma once
// AsyncTask: the counted base of every script-visible background job. `Run` runs on a thread of its own (made
// through the platform's thread launcher) and its result reaches the UI thread through the main dispatcher,
// where `OnComplete` fires with the task and the result, unless the run was cancelled meanwhile.
//
// References: one per script proxy, one for a running thread (handed to the posted completion), one per queued
// image request. Start, Cancel, the completion and the script members belong to the UI thread.

#include "TaskPriority.h"
#include "TaskReference.h"

#include "platform/Threads.h"
#include "tarnwell/CountedObject.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/event.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace Parvel::IO {

class AsyncTask : public tarnwell::CountedObject {
public:
    AsyncTask(const AsyncTask&) = delete;
    AsyncTask& operator=(const AsyncTask&) = delete;

    // Fired on the UI thread with (the task, Run's result). Listeners get a reference of their own.
    tarnwell::event<TaskReference, int> OnComplete;

    // Detaches the running job so that its completion is not reported, and waits until its thread has ended.
    void Cancel();
    // From a successful Start until the completion has run on the UI thread or Cancel returned.
    bool IsRunning() const;
    // The level of the next run (a TaskPriority value); a change while running is reported as an assertion
    // and kept for the next run.
    int GetPriority() const { return priority_; }
    void SetPriority(int priority);
    // Drops one reference; the last one destroys the task.
    void Release();

    // The task as its concrete script class, not owned.
    virtual tarnwell::SwigScriptObject GetScriptObject() = 0;

protected:
    AsyncTask() = default;
    ~AsyncTask() override;

    // Starts a thread that runs Run; false (nothing kept) when one is running or it cannot be made or resumed.
    bool Start();
    // Whether this run was cancelled: jobs may look and stop early.
    bool IsCancelled() const;

private:
    virtual int Run() = 0;
    // Called on the UI thread just before OnComplete fires for a run that was not cancelled.
    virtual void Completed(int result);

    void ThreadProc(std::uint64_t run);
    void OnTaskComplete(int result, std::uint64_t run);

    mutable std::mutex threadMutex_;
    std::unique_ptr<platform::Thread> m_hTaskThread;  // guarded by threadMutex_
    std::uint64_t run_ = 0;                           // the current run's number; guarded by threadMutex_
    int priority_ = static_cast<int>(TaskPriority::Normal);
};

}  // namespace Parvel::IO
