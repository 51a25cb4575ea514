/*
 * Runs dispatcher requests on a single thread that Start launches and the destructor stops and
 * joins. Run handles one request per pass, and an exception from it is written to debug output
 * without ending the loop.
 */
#include "tarnwell/WorkerThread.h"

#include "Bstrlib/BString.h"
#include "platform/DebugOutput.h"
#include "platform/ThreadStart.h"

#include <exception>

namespace {

void ReportFailedRequest(const char* what) {
    Bstrlib::BString line;
    line.format(u"CWorkerThread: a request failed: %s\n", Bstrlib::__UTF8ToBString(what));
    platform::OutputDebugString(Bstrlib::View(line));
}

}  // namespace

CWorkerThread::~CWorkerThread() {
    std::lock_guard<std::mutex> lock(startLock_);
    if (!thread_.joinable()) return;
    // Must precede the join, or Run could stay blocked in WaitForRequest and the join would not
    // return.
    StopWaiting();
    thread_.join();
}

void CWorkerThread::Start() {
    std::lock_guard<std::mutex> lock(startLock_);
    if (!thread_.joinable()) thread_ = platform::StartThread(&CWorkerThread::Run, this);
}

void CWorkerThread::Run() {
    while (WaitForRequest()) {
        try {
            ProcessOne();
        } catch (const std::exception& error) {
            ReportFailedRequest(error.what());
        } catch (...) {
            ReportFailedRequest("unknown exception");
        }
    }
}
