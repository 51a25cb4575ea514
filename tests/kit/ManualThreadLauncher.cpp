/*
 * Takes the place of the process's thread launcher and runs thread bodies on the caller's own
 * thread. CreateSuspended makes a Record shared by the launcher's list and the returned thread
 * object; Resume only marks it, and the body then runs in RunNext or in Join, whichever is called
 * first. The finished flag keeps the other from running it again.
 */
#include "kit/ManualThreadLauncher.h"

#include <stdexcept>
#include <utility>

namespace testkit {

class ManualThreadLauncher::ManualThread final : public platform::Thread {
public:
    ManualThread(std::shared_ptr<Record> record, bool& failResume)
        : record_(std::move(record)), failResume_(failResume) {}

    bool Resume() override {
        // The flag is the launcher's own, held by reference: whichever thread resumes next uses it
        // up, stays suspended, and can be resumed by a second call.
        if (failResume_) {
            failResume_ = false;
            return false;
        }
        record_->resumed = true;
        return true;
    }
    bool SetPriority(int level) override {
        if (level < 0 || level >= platform::kThreadPriorityLevels) return false;
        record_->priorities.push_back(level);
        return true;
    }
    int GetPriority() const override {
        return record_->priorities.empty() ? platform::kThreadPriorityNormal : record_->priorities.back();
    }
    // A resumed body that has not run yet runs now, as the thread would have run to its end; a body that is
    // running (the caller is inside it) has nothing to wait for on this thread.
    void Join() override {
        if (!record_->resumed || record_->running || record_->finished) return;
        record_->running = true;
        record_->body();
        record_->running = false;
        record_->finished = true;
    }
    // Neither waits nor runs the body: it gives false only for a thread resumed but not finished,
    // and true for one never resumed.
    bool JoinFor(std::chrono::milliseconds) override { return !record_->resumed || record_->finished; }
    void Detach() override { record_->detached = true; }

private:
    std::shared_ptr<Record> record_;
    bool& failResume_;
};

ManualThreadLauncher::ManualThreadLauncher() : previous_(platform::InstallThreadLauncher(this)) {}

// Puts back the launcher found at construction, so nested launchers must be destroyed in reverse
// order.
ManualThreadLauncher::~ManualThreadLauncher() { platform::InstallThreadLauncher(previous_); }

std::unique_ptr<platform::Thread> ManualThreadLauncher::CreateSuspended(std::function<void()> body) {
    if (failCreate_) {
        failCreate_ = false;
        return nullptr;
    }
    auto record = std::make_shared<Record>();
    record->body = std::move(body);
    records_.push_back(record);
    return std::make_unique<ManualThread>(std::move(record), failResume_);
}

bool ManualThreadLauncher::RunNext() {
    // Goes by creation order, not by the order of Resume calls: if thread 1 is resumed before
    // thread 0, thread 0 still runs first.
    for (const auto& record : records_) {
        if (!record->resumed || record->running || record->finished) continue;
        record->running = true;
        record->body();
        record->running = false;
        record->finished = true;
        return true;
    }
    return false;
}

std::size_t ManualThreadLauncher::Created() const { return records_.size(); }

const ManualThreadLauncher::Record& ManualThreadLauncher::Thread(std::size_t index) const {
    if (index >= records_.size()) throw std::out_of_range("ManualThreadLauncher::Thread");
    return *records_.at(index);
}

}  // namespace testkit
