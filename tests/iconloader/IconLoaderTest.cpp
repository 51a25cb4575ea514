// The icon loader on threads that run when the test says so: requests, the cache, completions on the UI
// thread, the thread's delays and its idle end, and a model of the cache's eviction.

#include "IconLoaderFixture.h"

#include "kit/ManualThreadLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

#include "platform/Text.h"

namespace {

using Bstrlib::BString;
using Orvo::Services::Launcher::IconLoader;

// Threads started here sit still until the test calls RunNext, so what is queued, cached or posted
// between two calls does not depend on scheduling.
class IconLoaderManual : public IconLoaderFixture {
protected:
    // Built with the fixture, before the test body runs, so it is in place when a loader's
    // constructor starts its first thread.
    testkit::ManualThreadLauncher threads_;
};

// The second request arrives while the first is still queued. It gets its icon from the cache the
// first one filled, so the shell is asked once for two completions.
TEST_F(IconLoaderManual, TwoEarlyRequestsConvertOnceAndBothComplete) {
    IconLoader::Settings settings = Immediate();
    settings.firstThreadDelay = 4000;
    settings.requestPause = 10;
    IconLoader loader(settings);
    const Task first = NewTask();
    const Task second = NewTask();
    // True comes back before any thread has run, so it cannot mean that the icon was found; that
    // answer comes with OnComplete.
    EXPECT_TRUE(loader.RequestIcon(first.get(), BString(u"\\Windows\\notes.exe")));
    EXPECT_TRUE(loader.RequestIcon(second.get(), BString(u"\\Windows\\notes.exe")));
    EXPECT_EQ(threads_.Created(), 1u);
    EXPECT_EQ(threads_.Thread(0).priorities, std::vector<int>{});
    EXPECT_EQ(first->GetPriority(), 2) << "above normal, for a thread it never runs";

    ASSERT_TRUE(threads_.RunNext());
    EXPECT_EQ(shellCalls_, 1);
    // The first thread waits 4 s before its first request, then 10 ms after each one.
    EXPECT_EQ(clock_->sleptMilliseconds(), 4000 + 10 + 10);
    EXPECT_TRUE(recorder_.completions.empty()) << "completions run only on the UI thread";

    // One posted call for each task, run in the order of the requests.
    EXPECT_EQ(Pump(), 2);
    ASSERT_EQ(recorder_.completions.size(), 2u);
    EXPECT_EQ(recorder_.completions[0].first.get(), first.get());
    EXPECT_EQ(recorder_.completions[1].first.get(), second.get());
    for (const auto& completion : recorder_.completions) EXPECT_TRUE(completion.second);
    ASSERT_NE(first->GetImage(), nullptr);
    // The provider's icon is 2 x 2; the image takes the system's icon size, which is 32 here.
    EXPECT_EQ(first->GetImage()->GetWidth(), 32);
    EXPECT_EQ(first->GetImage()->GetHeight(), 32);
    EXPECT_NE(first->GetImage(), second->GetImage()) << "each task gets an image of its own";
}

TEST_F(IconLoaderManual, ANullTaskFillsTheCacheAndPostsNothingAndAHitSkipsTheThread) {
    IconLoader loader(Immediate());
    EXPECT_TRUE(loader.RequestIcon(nullptr, BString(u"\\Windows\\calc.exe")));
    ASSERT_TRUE(threads_.RunNext());
    // Without a task there is no one to tell, so the icon goes to the cache and the UI thread's
    // queue stays empty.
    EXPECT_EQ(Pump(), 0);
    EXPECT_EQ(loader.CachedPaths(), std::vector<std::u16string>{u"\\Windows\\calc.exe"});

    const Task task = NewTask();
    EXPECT_TRUE(loader.RequestIcon(task.get(), BString(u"\\Windows\\calc.exe")));
    EXPECT_EQ(threads_.Created(), 1u) << "a cached icon needs no thread";
    // A hit is also reported through the UI thread's queue, so callers meet one way of completion
    // whether the icon was cached or not.
    EXPECT_EQ(Pump(), 1);
    ASSERT_EQ(recorder_.completions.size(), 1u);
    EXPECT_TRUE(recorder_.completions[0].second);
    EXPECT_NE(task->GetImage(), nullptr);
    EXPECT_EQ(shellCalls_, 1);
    // Paths that differ only in letter case are two icons.
    loader.RequestIcon(nullptr, BString(u"\\WINDOWS\\calc.exe"));
    ASSERT_TRUE(threads_.RunNext());
    EXPECT_EQ(shellCalls_, 2);
}

// A miss is reported but not remembered: the cache stays empty, and the second request for the
// same path reaches the shell again, so shellCalls_ goes from 1 to 2.
TEST_F(IconLoaderManual, APathWithoutIconCompletesFalseAndIsAskedAgainLater) {
    IconLoader loader(Immediate());
    const Task task = NewTask();
    loader.RequestIcon(task.get(), BString(u"\\none\\missing.exe"));
    ASSERT_TRUE(threads_.RunNext());
    EXPECT_EQ(Pump(), 1);
    ASSERT_EQ(recorder_.completions.size(), 1u);
    EXPECT_FALSE(recorder_.completions[0].second);
    EXPECT_EQ(task->GetImage(), nullptr);
    EXPECT_TRUE(loader.CachedPaths().empty());

    loader.RequestIcon(task.get(), BString(u"\\none\\missing.exe"));
    ASSERT_TRUE(threads_.RunNext());
    EXPECT_EQ(shellCalls_, 2);
}

// The loader's constructor starts a thread even with no icons to preload. That thread waits 4000
// ms, finds the queue empty and ends; a later request starts another one.
TEST_F(IconLoaderManual, AnIdleThreadEndsItselfAndTheNextStartsWithoutTheFirstDelay) {
    IconLoader::Settings settings = Immediate();
    settings.firstThreadDelay = 4000;
    IconLoader loader(settings);
    ASSERT_TRUE(threads_.RunNext());
    EXPECT_NE(Output().find("IconThread: Stop thread automatically\n"), std::string::npos);
    EXPECT_FALSE(loader.IsThreadRunning());
    // The loader has let go of the ended thread, so the next request must create a new one rather
    // than wake this one.
    EXPECT_TRUE(threads_.Thread(0).detached);
    EXPECT_EQ(clock_->sleptMilliseconds(), 4000);

    loader.RequestIcon(nullptr, BString(u"\\Windows\\a.exe"));
    EXPECT_TRUE(loader.IsThreadRunning());
    ASSERT_EQ(threads_.Created(), 2u);
    ASSERT_TRUE(threads_.RunNext());
    EXPECT_EQ(clock_->sleptMilliseconds(), 4000) << "only the first thread waits";
    EXPECT_EQ(loader.CachedPaths().size(), 1u);
}

// Two ways to fail: the constructor cannot create a thread, then the first request creates one
// that cannot be resumed. Neither loses the queued path, and the thread started by the second
// request serves both.
TEST_F(IconLoaderManual, AThreadThatCannotStartLeavesTheRequestForTheNextTry) {
    threads_.FailNextCreate();
    IconLoader loader(Immediate());
    EXPECT_FALSE(loader.IsThreadRunning());
    threads_.FailNextResume();
    loader.RequestIcon(nullptr, BString(u"\\Windows\\a.exe"));
    EXPECT_FALSE(loader.IsThreadRunning());
    loader.RequestIcon(nullptr, BString(u"\\Windows\\b.exe"));
    ASSERT_TRUE(loader.IsThreadRunning());
    ASSERT_TRUE(threads_.RunNext());
    EXPECT_EQ(loader.CachedPaths(), (std::vector<std::u16string>{u"\\Windows\\a.exe", u"\\Windows\\b.exe"}));
}

TEST_F(IconLoaderManual, TheIconSizeFollowsTheSystemMetrics) {
    IconLoader loader(Immediate());
    const Task task = NewTask();
    // Set after the loader was built, so a size read once in the constructor would still give 32.
    platform::gdi_simulation::SetIconSize(48);
    loader.RequestIcon(task.get(), BString(u"\\Windows\\a.exe"));
    ASSERT_TRUE(threads_.RunNext());
    Pump();
    ASSERT_NE(task->GetImage(), nullptr);
    EXPECT_EQ(task->GetImage()->GetWidth(), 48);
}

// The files must exist before the loader is built, because the constructor searches the folders.
// One lies a folder deeper than the other, so the search has to descend.
TEST_F(IconLoaderManual, ThePreloadQueuesTheProgramFolderIcons) {
    MakeHostFile("Windows/Start Menu/Programs/Notes.lnk");
    MakeHostFile("Windows/Start Menu/Calc.lnk");
    IconLoader loader(Immediate());
    EXPECT_EQ(Output(), "Preload Icons. count = 2\nIcon : Calc\nIcon : Notes\n");
    ASSERT_TRUE(threads_.RunNext());
    // The cache is keyed by the path of the shortcut itself, with its extension, though the debug
    // output shows the bare name.
    EXPECT_EQ(loader.CachedPaths(), (std::vector<std::u16string>{u"\\Windows\\Start Menu\\Calc.lnk",
                                                                 u"\\Windows\\Start Menu\\Programs\\Notes.lnk"}));
    EXPECT_EQ(Pump(), 0);
}

// A task that tells when it is destroyed.
class WatchedTask : public Orvo::Services::Launcher::AsyncIconLoader {
public:
    // Keeps a reference to the test's flag, which therefore has to outlive the last holder of the
    // task.
    explicit WatchedTask(bool& destroyed) : destroyed_(destroyed) {}
    ~WatchedTask() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

TEST_F(IconLoaderManual, DestructionReleasesTheQueuedTasksWithoutCompletingThem) {
    // Declared before the loader: the loader's queue may drop the last reference to the task, and
    // the task's destructor writes here.
    bool destroyed = false;
    auto loader = std::make_unique<IconLoader>(Immediate());
    {
        // The test's own reference ends with this block, which leaves the queue as the only
        // holder.
        Task task(new WatchedTask(destroyed));
        task->OnComplete.Connect(&recorder_, &CompletionRecorder::OnComplete);
        loader->RequestIcon(task.get(), BString(u"\\Windows\\a.exe"));
    }
    EXPECT_FALSE(destroyed) << "the queue holds the task";
    loader.reset();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(threads_.Thread(0).detached) << "the thread that never ran is left alone";
    // The left thread may still run: it finds the stop and touches nothing of the loader that went.
    ASSERT_TRUE(threads_.RunNext());
    EXPECT_EQ(Pump(), 0);
    EXPECT_TRUE(recorder_.completions.empty());
    EXPECT_EQ(shellCalls_, 0);
}

// Random requests against a reference cache of the same limit that evicts the least recently used path.
TEST_F(IconLoaderManual, TheCacheKeepsTheMostRecentlyUsedIconsAsAReferenceModelDoes) {
    IconLoader loader(Immediate());
    // Ends the constructor's thread first, so that each RunNext below runs the thread started by
    // that step's requests.
    ASSERT_TRUE(threads_.RunNext());  // the preload's thread, with nothing to do

    // A fixed seed gives the same requests on every run, so a failing step number can be reached
    // again.
    std::mt19937 random(49);
    // 130 paths, of which the 13 with an index ending in 9 have no icon. The other 117 are more
    // than the limit of 80, so icons have to be evicted.
    std::uniform_int_distribution<int> pathIndex(0, 129);
    std::uniform_int_distribution<int> batch(1, 4);
    // Iterates in path order, which is also the order CachedPaths returns, so the two lists
    // compare directly.
    std::map<std::u16string, std::uint64_t> model;  // path -> last use
    std::uint64_t uses = 0;
    // Refreshes a path that the model holds and returns true; for an unknown path it returns false
    // and leaves the use counter alone.
    const auto touch = [&](const std::u16string& path) {
        const auto found = model.find(path);
        if (found == model.end()) return false;
        found->second = ++uses;
        return true;
    };
    for (int step = 0; step < 1500; ++step) {
        std::vector<std::u16string> queued;
        const int count = batch(random);
        for (int i = 0; i < count; ++i) {
            const int index = pathIndex(random);
            // One path in ten has no icon.
            std::u16string path = (index % 10 == 9 ? u"\\none\\" : u"\\Windows\\") + platform::Utf8ToUtf16(std::to_string(index));
            loader.RequestIcon(nullptr, BString(path.c_str()));
            // A hit counts as a use at the moment of the request, before the thread serves any
            // miss of the same batch. A path asked for twice in one batch is queued twice when it
            // was not cached.
            if (!touch(path)) queued.push_back(path);
        }
        // A batch of hits alone starts no thread, and RunNext would then have nothing to run. With
        // misses, one thread serves the whole batch before it ends.
        if (!queued.empty()) {
            ASSERT_TRUE(threads_.RunNext());
        }
        for (const std::u16string& path : queued) {
            // Replays the queue in order. If index 17 was queued twice, the first turn inserts it
            // and the second only refreshes it; an iconless path never enters the model.
            if (!touch(path) && path.rfind(u"\\none", 0) != 0) model[path] = ++uses;
            // Checked after each insertion, so the model holds at most 81 entries before one goes.
            // Use numbers are unique and the newest is the highest, so the victim is unambiguous
            // and never the path just added.
            if (model.size() > 80) {
                model.erase(std::min_element(model.begin(), model.end(), [](const auto& a, const auto& b) {
                    return a.second < b.second;
                }));
            }
        }
        std::vector<std::u16string> expected;
        for (const auto& entry : model) expected.push_back(entry.first);
        // Stops at the first difference, since later steps would only repeat its consequences.
        ASSERT_EQ(loader.CachedPaths(), expected) << "after step " << step;
    }
    // Shows that the run filled the cache to its limit; with fewer entries the eviction would not
    // have been tried.
    EXPECT_EQ(model.size(), 80u);
}

}  // namespace
