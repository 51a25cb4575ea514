// AsyncTask on the manual thread launcher: each ordering of start, run, cancel, completion and the last
// reference, one test each.

#include "IoFixture.h"

#include "AsyncTask.h"

#include "kit/ManualThreadLauncher.h"
#include "kit/TraceCapture.h"

#include <functional>
#include <vector>

namespace {

using Parvel::IO::AsyncTask;
using Parvel::IO::TaskReference;

class TestTask final : public AsyncTask {
public:
    explicit TestTask(int& destroyed) : destroyed_(destroyed) {}
    ~TestTask() override { ++destroyed_; }

    using AsyncTask::Start;
    std::function<void()> inRun;  // called from Run, before it returns
    int result = 7;
    std::vector<int> completions;

    tarnwell::SwigScriptObject GetScriptObject() override { return {nullptr, this, false}; }
    void Listen() { OnComplete.Connect(this, &TestTask::Record); }
    void Record(TaskReference task, int value) {
        EXPECT_EQ(task.get(), this);
        completions.push_back(value);
    }

private:
    int Run() override {
        if (inRun) inRun();
        return result;
    }

    int& destroyed_;
};

class AsyncTaskTest : public iotest::IoTest {
protected:
    AsyncTaskTest() : task_(new TestTask(destroyed_)) { task_->Listen(); }

    testkit::ManualThreadLauncher launcher_;
    int destroyed_ = 0;
    boost::intrusive_ptr<TestTask> task_;
};

TEST_F(AsyncTaskTest, ASecondStartIsRefusedAndTheFirstRunGoesOn) {
    ASSERT_TRUE(task_->Start());
    EXPECT_FALSE(task_->Start());
    EXPECT_EQ(launcher_.Created(), 1u);
    EXPECT_TRUE(launcher_.RunNext());
    ui_.Pump();
    EXPECT_EQ(task_->completions, std::vector<int>{7});
    EXPECT_FALSE(task_->IsRunning());
    EXPECT_EQ(task_->GetReferenceCount(), 1);
    // Idle again: it may start once more.
    EXPECT_TRUE(task_->Start());
    EXPECT_TRUE(launcher_.RunNext());
    ui_.Pump();
    EXPECT_EQ(task_->completions, (std::vector<int>{7, 7}));
}

TEST_F(AsyncTaskTest, CancelOnAnIdleTaskChangesNothing) {
    task_->Cancel();
    EXPECT_FALSE(task_->IsRunning());
    EXPECT_EQ(launcher_.Created(), 0u);
    EXPECT_EQ(task_->GetReferenceCount(), 1);
}

TEST_F(AsyncTaskTest, CancelInRunReportsNothingAndDropsTheThreadsReference) {
    task_->inRun = [this] { task_->Cancel(); };
    ASSERT_TRUE(task_->Start());
    EXPECT_EQ(task_->GetReferenceCount(), 2);
    EXPECT_TRUE(launcher_.RunNext());
    EXPECT_EQ(ui_.Pump(), 0);  // nothing was posted
    EXPECT_TRUE(task_->completions.empty());
    EXPECT_FALSE(task_->IsRunning());
    EXPECT_EQ(task_->GetReferenceCount(), 1);
}

TEST_F(AsyncTaskTest, CancelBetweenRunAndCompletionReportsNothing) {
    ASSERT_TRUE(task_->Start());
    EXPECT_TRUE(launcher_.RunNext());
    EXPECT_TRUE(task_->IsRunning());  // run returned, completion not yet run
    task_->Cancel();
    EXPECT_FALSE(task_->IsRunning());
    EXPECT_EQ(ui_.Pump(), 1);
    EXPECT_TRUE(task_->completions.empty());
    EXPECT_EQ(task_->GetReferenceCount(), 1);
}

TEST_F(AsyncTaskTest, ACancelledCompletionDoesNotReportThroughTheNextRun) {
    ASSERT_TRUE(task_->Start());
    EXPECT_TRUE(launcher_.RunNext());
    task_->Cancel();
    task_->result = 8;
    ASSERT_TRUE(task_->Start());
    ui_.Pump();  // the first run's completion: it finds another run going
    EXPECT_TRUE(task_->completions.empty());
    EXPECT_TRUE(task_->IsRunning());
    EXPECT_TRUE(launcher_.RunNext());
    ui_.Pump();
    EXPECT_EQ(task_->completions, std::vector<int>{8});
}

TEST_F(AsyncTaskTest, IsRunningUntilTheCompletionHasRun) {
    EXPECT_FALSE(task_->IsRunning());
    ASSERT_TRUE(task_->Start());
    EXPECT_TRUE(task_->IsRunning());
    EXPECT_TRUE(launcher_.RunNext());
    EXPECT_TRUE(task_->IsRunning());
    ui_.Pump();
    EXPECT_FALSE(task_->IsRunning());
}

TEST_F(AsyncTaskTest, TheLastReferenceDroppedMidRunStillReportsThenDestroysOnce) {
    ASSERT_TRUE(task_->Start());
    TestTask* task = task_.get();
    task_.reset();
    EXPECT_EQ(destroyed_, 0);
    std::vector<int> seen;
    Listen(*task, [&](const TaskReference&, int value) {
        seen.push_back(value);
        EXPECT_EQ(destroyed_, 0);
    });
    EXPECT_TRUE(launcher_.RunNext());
    EXPECT_EQ(destroyed_, 0);
    ui_.Pump();
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_EQ(destroyed_, 1);
}

TEST_F(AsyncTaskTest, AListenerThatKeepsTheTaskKeepsItAlive) {
    TaskReference kept;
    Listen(*task_, [&](const TaskReference& task, int) { kept = task; });
    ASSERT_TRUE(task_->Start());
    task_.reset();
    EXPECT_TRUE(launcher_.RunNext());
    ui_.Pump();
    EXPECT_EQ(destroyed_, 0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetReferenceCount(), 1);
    kept.reset();
    EXPECT_EQ(destroyed_, 1);
}

TEST_F(AsyncTaskTest, SetPriorityWhileRunningAssertsKeepsTheValueAndLeavesTheThread) {
    ASSERT_TRUE(task_->Start());
    TraceCapture trace;
    task_->SetPriority(6);
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - !m_hTaskThread in imageloader at line "),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(task_->GetPriority(), 6);
    EXPECT_TRUE(launcher_.Thread(0).priorities.empty());  // started at normal, never changed
    EXPECT_TRUE(launcher_.RunNext());
    ui_.Pump();
    // The next run starts at the kept value.
    ASSERT_TRUE(task_->Start());
    EXPECT_EQ(launcher_.Thread(1).priorities, std::vector<int>{6});
    EXPECT_TRUE(launcher_.RunNext());
    ui_.Pump();
}

TEST_F(AsyncTaskTest, NormalPriorityIsNeverAppliedOthersBeforeTheFirstRun) {
    for (int level = 0; level < 8; ++level) {
        task_->SetPriority(level);
        ASSERT_TRUE(task_->Start());
        const auto& thread = launcher_.Thread(static_cast<std::size_t>(level));
        EXPECT_EQ(thread.priorities, level == 3 ? std::vector<int>{} : std::vector<int>{level}) << level;
        EXPECT_FALSE(thread.finished);
        EXPECT_TRUE(launcher_.RunNext());
        ui_.Pump();
    }
}

TEST_F(AsyncTaskTest, CreationOrResumptionFailingKeepsNoReference) {
    launcher_.FailNextCreate();
    EXPECT_FALSE(task_->Start());
    EXPECT_FALSE(task_->IsRunning());
    EXPECT_EQ(task_->GetReferenceCount(), 1);

    launcher_.FailNextResume();
    EXPECT_FALSE(task_->Start());
    EXPECT_FALSE(task_->IsRunning());
    EXPECT_EQ(task_->GetReferenceCount(), 1);
    EXPECT_FALSE(launcher_.RunNext());  // the created thread never runs

    task_.reset();
    EXPECT_EQ(destroyed_, 1);
}

}  // namespace
