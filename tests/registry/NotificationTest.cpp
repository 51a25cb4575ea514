/*
 * Checks how changes to registry values reach callbacks and windows: which writes are reported,
 * with what data, in what order and on which thread, and what closing a notification guarantees. A
 * typical test registers a watch, changes values, calls WaitForRegistryNotifications so that the
 * queued deliveries have run, and then compares what the callback stored. Callbacks run on another
 * thread, so the helper types are reached through the user data pointer and guard their shared
 * state with a mutex, atomics or a condition variable. Such a helper has to outlive its watch,
 * because the callback dereferences that pointer.
 */
#include "RegistryTestSupport.h"
#include "kit/RecordingWindow.h"
#include "kit/TempRegistry.h"
#include "kit/ThreadCount.h"

#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace platform;
using namespace registrytest;

namespace {

// Records every callback it receives (its address is the user data).
class Recorder {
public:
    struct Call {
        HREGNOTIFY notification;
        std::optional<Bytes> data;  // none when the callback got no data
        std::thread::id thread;
    };

    // Runs on the delivering thread while the test may be reading, hence the lock. The bytes are
    // copied because the test looks at them after the callback has returned. A null pointer
    // becomes nullopt, but a non-null pointer with size 0 becomes an empty Bytes, which keeps a
    // deleted value apart from an empty one.
    static void Callback(HREGNOTIFY notification, DWORD_PTR userData, const BYTE* data, UINT size) {
        auto* self = reinterpret_cast<Recorder*>(userData);
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->calls_.push_back(
            {notification, data ? std::optional<Bytes>(Bytes(data, data + size)) : std::nullopt, std::this_thread::get_id()});
    }

    DWORD_PTR userData() { return reinterpret_cast<DWORD_PTR>(this); }

    // Passes this object's address as user data, so the recorder must stay at its address until
    // the watch is closed. A failed registration is recorded by EXPECT_EQ and does not end the
    // test. The caller closes the returned notification.
    HREGNOTIFY watch(HKEY root, const char16_t* subKey, const char16_t* valueName) {
        HREGNOTIFY notification = nullptr;
        EXPECT_EQ(RegistryNotifyCallback(root, subKey, valueName, &Callback, userData(), &notification), S_OK);
        return notification;
    }

    // Returns a copy made under the lock, so a caller can walk through it while further callbacks
    // append.
    std::vector<Call> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

    // Takes its snapshot through calls() and does not lock here: mutex_ is not recursive, so
    // holding it across that call would deadlock. Dropping handle and thread lets a test compare
    // against a plain list of data.
    std::vector<std::optional<Bytes>> data() {
        std::vector<std::optional<Bytes>> all;
        for (const Call& call : calls()) all.push_back(call.data);
        return all;
    }

private:
    std::mutex mutex_;
    std::vector<Call> calls_;
};

// What a deletion, or a watch on a whole key, is expected to record. It differs from Bytes(),
// which stands for a value that exists but is empty.
const std::optional<Bytes> kNoData;

class Notifications : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so no test sees values another one wrote.
    // It is destroyed after the locals of the test body, such as recorders and open keys.
    testkit::TempRegistry registry_;
};

// Nine operations give five reports: 3, 4, the retyped 4, the empty value and the deletion. The
// identical write, the other name, the other root and the second, failing deletion must stay
// silent.
TEST_F(Notifications, ReportCreationChangeAndDeletionButNoIdenticalWrite) {
    Recorder recorder;
    // Neither the key nor the value exists yet.
    const HREGNOTIFY watch = recorder.watch(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"Volume");

    EXPECT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"Volume", DWORD{3}), ERROR_SUCCESS);
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"Volume", DWORD{3});  // identical
    EXPECT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"Volume", 4), S_OK);
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"Volume", REG_BINARY,
                          MakeBytes({4, 0, 0, 0}));  // same bytes, other type
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"Other", DWORD{1});
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel", u"Volume", DWORD{5});
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"Volume", REG_BINARY, {});  // empty, not gone
    EXPECT_EQ(SimulateRegistryDeleteValue(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"Volume"), ERROR_SUCCESS);
    EXPECT_EQ(SimulateRegistryDeleteValue(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"Volume"), ERROR_FILE_NOT_FOUND);
    WaitForRegistryNotifications();

    // DWORDs arrive as little-endian bytes, so 3 is 3, 0, 0, 0. The second and third entries are
    // equal because the change to REG_BINARY kept the bytes, and the callback is not told the
    // type.
    const std::vector<std::optional<Bytes>> expected = {MakeBytes({3, 0, 0, 0}), MakeBytes({4, 0, 0, 0}),
                                                        MakeBytes({4, 0, 0, 0}), Bytes(), kNoData};
    EXPECT_EQ(recorder.data(), expected);
    for (const auto& call : recorder.calls()) {
        EXPECT_EQ(call.notification, watch);
        // Deliveries must not run on the thread that wrote the value, which here is the test's
        // own.
        EXPECT_NE(call.thread, std::this_thread::get_id());
        EXPECT_EQ(call.thread, recorder.calls().front().thread);  // one broker thread
    }
    EXPECT_EQ(RegistryCloseNotification(watch), S_OK);
}

// The broker's thread serves watches only: the last one closed ends and joins it, so no thread of the registry
// runs on, nor is still running when the process exits (where the leak checker has to stop every thread). A new
// watch starts it again.
TEST_F(Notifications, TheBrokersThreadEndsWithTheLastWatch) {
    // Taken before the first watch, so the broker's thread is not in it. The checks below expect
    // before + 1 while a watch is open, however many there are, and before again once none is
    // left.
    const std::size_t before = testkit::Threads();
    Recorder recorder;
    const HREGNOTIFY first = recorder.watch(HKEY_CURRENT_USER, u"Software\\Ends", u"a");
    const HREGNOTIFY second = recorder.watch(HKEY_CURRENT_USER, u"Software\\Ends", u"b");
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Ends", u"a", DWORD{1});
    WaitForRegistryNotifications();
    EXPECT_EQ(testkit::ThreadsOnceSettledAt(before + 1), before + 1);
    EXPECT_EQ(RegistryCloseNotification(first), S_OK);
    EXPECT_EQ(testkit::ThreadsOnceSettledAt(before + 1), before + 1) << "a watch remains";
    EXPECT_EQ(RegistryCloseNotification(second), S_OK);
    EXPECT_EQ(testkit::ThreadsOnceSettledAt(before), before);

    // Uses the same recorder and value as the first round. The stored value is still 1, so writing
    // 2 counts as a change, and the recorder ends up with both deliveries: 1 from the first thread
    // and 2 from the restarted one.
    const HREGNOTIFY again = recorder.watch(HKEY_CURRENT_USER, u"Software\\Ends", u"a");
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Ends", u"a", DWORD{2});
    WaitForRegistryNotifications();
    EXPECT_EQ(recorder.data(), (std::vector<std::optional<Bytes>>{MakeBytes({1, 0, 0, 0}), MakeBytes({2, 0, 0, 0})}));
    EXPECT_EQ(RegistryCloseNotification(again), S_OK);
    EXPECT_EQ(testkit::ThreadsOnceSettledAt(before), before);
}

TEST_F(Notifications, WatchedNamesCompareWithoutCase) {
    Recorder recorder;
    // The watch has a leading backslash and mostly lower-case names, the write below has no
    // backslash and other capitals. Both must lead to the same value.
    const HREGNOTIFY watch =
        recorder.watch(HKEY_LOCAL_MACHINE, u"\\Software\\Orvo\\Melvane_Eng\\information", u"available_storage_card");
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"SOFTWARE\\orvo\\MELVANE_ENG\\Information", u"Available_Storage_Card",
                          u"Storage Card;");
    WaitForRegistryNotifications();
    // TextBytes appends the terminator, so the 13 characters are expected as 28 bytes.
    EXPECT_EQ(recorder.data(), std::vector<std::optional<Bytes>>{TextBytes(u"Storage Card;")});
    RegistryCloseNotification(watch);
}

TEST_F(Notifications, DeletingAKeyReportsItsWatchedValuesDeleted) {
    Recorder recorder;
    // Written before the watch exists, so the creation is not reported and the deletion is the
    // single expected call.
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"A\\B", u"v", DWORD{1});
    const HREGNOTIFY watch = recorder.watch(HKEY_CURRENT_USER, u"A\\B", u"v");
    // Deletes the parent A, not the watched key itself: the value goes with the whole tree and
    // must still be reported.
    EXPECT_EQ(SimulateRegistryDeleteKey(HKEY_CURRENT_USER, u"A"), ERROR_SUCCESS);
    WaitForRegistryNotifications();
    EXPECT_EQ(recorder.data(), std::vector<std::optional<Bytes>>{kNoData});
    RegistryCloseNotification(watch);
}

TEST_F(Notifications, AWatchWithoutValueNameReportsEveryValueOfTheKey) {
    // A null and an empty value name both ask for the whole key. In a write, by contrast, the
    // empty name stands for the key's default value, which such a watch reports like the others.
    for (const char16_t* none : {static_cast<const char16_t*>(nullptr), u""}) {
        Recorder recorder;
        const HREGNOTIFY watch = recorder.watch(HKEY_CURRENT_USER, u"Software\\Orvo\\Tavrin", none);
        SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Orvo\\Tavrin", u"one", DWORD{1});
        SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Orvo\\Tavrin", u"", u"default");
        SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Orvo\\Tavrin\\Sub", u"deeper", DWORD{1});
        SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Orvo", u"above", DWORD{1});
        SimulateRegistryDeleteValue(HKEY_CURRENT_USER, u"Software\\Orvo\\Tavrin", u"one");
        WaitForRegistryNotifications();
        // The three calls are the write of "one", the write of the default value and the deletion
        // of "one". Changes in the sub-key and in the parent key do not count. No data comes even
        // for the writes, since the watch is not tied to one value.
        EXPECT_EQ(recorder.data(), std::vector<std::optional<Bytes>>(3, kNoData));
        RegistryCloseNotification(watch);
        // Clears the default value for the second pass. Left in place, it would be written again
        // with the same text, which is not reported, and that pass would see two calls instead of
        // three.
        SimulateRegistryDeleteKey(HKEY_CURRENT_USER, u"Software");
    }
}

TEST_F(Notifications, AWatchMayNameAnOpenKey) {
    Recorder recorder;
    OpenKey parent(HKEY_LOCAL_MACHINE, u"nls");
    // The sub-key is relative to the open key, so this watches nls\overrides, which the write
    // below names by its full path from the root.
    const HREGNOTIFY watch = recorder.watch(parent, u"overrides", u"STFmt");
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"nls\\overrides", u"STFmt", u"HH:mm");
    WaitForRegistryNotifications();
    EXPECT_EQ(recorder.data().size(), 1u);
    RegistryCloseNotification(watch);
}

TEST_F(Notifications, ChangesArriveInTheirOrderAcrossWatches) {
    Recorder recorder;
    const HREGNOTIFY first = recorder.watch(HKEY_LOCAL_MACHINE, u"Player", u"status");
    const HREGNOTIFY second = recorder.watch(HKEY_LOCAL_MACHINE, u"Player", u"position");
    std::vector<HREGNOTIFY> expected;
    // Each write stores a new number, so none is dropped as identical. Multiples of 3 go to
    // "status" (6 of the 20) and the other 14 to "position", which interleaves the two watches
    // unevenly.
    for (DWORD i = 1; i <= 20; ++i) {
        const bool status = i % 3 == 0;
        SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"Player", status ? u"status" : u"position", i);
        expected.push_back(status ? first : second);
    }
    WaitForRegistryNotifications();
    std::vector<HREGNOTIFY> order;
    // The handle tells which watch a call belongs to, so the list of handles shows the order of
    // delivery across both.
    for (const auto& call : recorder.calls()) order.push_back(call.notification);
    EXPECT_EQ(order, expected);
    RegistryCloseNotification(first);
    RegistryCloseNotification(second);
}

// A watcher that writes back: it answers every "Ping" with "Pong" = ping + 1, and rewrites "Ping" unchanged.
struct PingPong {
    static void OnPing(HREGNOTIFY, DWORD_PTR userData, const BYTE* data, UINT size) {
        auto* self = reinterpret_cast<PingPong*>(userData);
        // Bounded, so that a broker reporting identical writes fails this test instead of looping forever.
        if (++self->pings > 3 || !data || size != 4) return;
        // Copied instead of read through a cast pointer, as a byte pointer carries no promise of
        // DWORD alignment. The size was checked to be 4 above.
        DWORD ping = 0;
        std::memcpy(&ping, data, 4);
        // Each comparison adds 1 on success, so one handled ping leaves writes at 2. Both writes
        // run inside a delivery, which therefore must not hold anything a write has to wait for.
        self->writes += RegistrySetDWORD(HKEY_CURRENT_USER, u"Game", u"Ping", ping) == S_OK;
        self->writes += RegistrySetDWORD(HKEY_CURRENT_USER, u"Game", u"Pong", ping + 1) == S_OK;
    }
    // The counters are atomic because the delivering thread changes them and the test thread reads
    // them.
    std::atomic<int> pings{0};
    std::atomic<int> writes{0};
};

TEST_F(Notifications, ACallbackMayWriteTheRegistry) {
    PingPong game;
    Recorder pongs;
    HREGNOTIFY pingWatch = nullptr;
    ASSERT_EQ(RegistryNotifyCallback(HKEY_CURRENT_USER, u"Game", u"Ping", &PingPong::OnPing,
                                     reinterpret_cast<DWORD_PTR>(&game), &pingWatch),
              S_OK);
    const HREGNOTIFY pongWatch = pongs.watch(HKEY_CURRENT_USER, u"Game", u"Pong");

    // The delivery of 41 rewrites Ping as 41, which is identical and goes unreported, and writes
    // Pong as 42, which the second watch records.
    RegistrySetDWORD(HKEY_CURRENT_USER, u"Game", u"Ping", 41);
    // The Pong report is queued from inside the Ping callback, possibly while this call is already
    // waiting, and has to be covered by the wait as well.
    WaitForRegistryNotifications();

    EXPECT_EQ(game.pings, 1);  // its own identical write did not call it again
    EXPECT_EQ(game.writes, 2);
    EXPECT_EQ(pongs.data(), std::vector<std::optional<Bytes>>{MakeBytes({42, 0, 0, 0})});
    RegistryCloseNotification(pingWatch);
    RegistryCloseNotification(pongWatch);
}

// Holds its callback until the test has begun to close the notification.
struct SlowCallback {
    static void Run(HREGNOTIFY, DWORD_PTR userData, const BYTE*, UINT) {
        auto* self = reinterpret_cast<SlowCallback*>(userData);
        // Signals on the first call alone, because setting a promise a second time throws.
        if (++self->calls == 1) self->entered.set_value();
        self->closingSeen.wait();
        // Asleep, not spinning: a wrong close has every chance to return meanwhile, and the processors stay free.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Set as the very last step, so a close that returns before the callback is done finds it
        // still false.
        self->finished = true;
    }
    std::atomic<int> calls{0};
    std::promise<void> entered;
    std::promise<void> closing;
    // Has to be declared after closing, since its initializer takes the future from that promise
    // and members are initialized in order of declaration. A shared future can be waited on by
    // more than one call.
    std::shared_future<void> closingSeen = closing.get_future().share();
    std::atomic<bool> finished{false};
};

TEST_F(Notifications, CloseWaitsForTheCallbackInFlightAndStopsTheRest) {
    SlowCallback slow;
    HREGNOTIFY watch = nullptr;
    ASSERT_EQ(RegistryNotifyCallback(HKEY_CURRENT_USER, u"Slow", u"v", &SlowCallback::Run,
                                     reinterpret_cast<DWORD_PTR>(&slow), &watch),
              S_OK);
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Slow", u"v", DWORD{1});
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Slow", u"v", DWORD{2});  // queued behind the first
    // Only guards against a hang.
    ASSERT_EQ(slow.entered.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);

    // Must come before the close: the callback waits for this promise and the close waits for the
    // callback, so the other order would never end.
    slow.closing.set_value();
    EXPECT_EQ(RegistryCloseNotification(watch), S_OK);
    // True only if the close sat through the callback's sleep of 100 ms.
    EXPECT_TRUE(slow.finished);

    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Slow", u"v", DWORD{3});
    WaitForRegistryNotifications();
    // One call in all: the second write was still queued when the watch was closed, and the third
    // came after that.
    EXPECT_EQ(slow.calls, 1);
    EXPECT_EQ(RegistryCloseNotification(watch), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
}

// Closes its own notification from inside the callback.
struct SelfClosing {
    // A close from elsewhere waits for the callback in flight. Here that callback is the caller
    // itself, so waiting for it would never end, and the close has to return S_OK without doing
    // so.
    static void Run(HREGNOTIFY notification, DWORD_PTR userData, const BYTE*, UINT) {
        auto* self = reinterpret_cast<SelfClosing*>(userData);
        ++self->calls;
        self->result = RegistryCloseNotification(notification);
    }
    std::atomic<int> calls{0};
    // Starts at a value other than S_OK, so a close that was never reached cannot pass for a
    // successful one.
    std::atomic<HRESULT> result{1};
};

TEST_F(Notifications, ACallbackMayCloseItsOwnNotification) {
    SelfClosing closer;
    HREGNOTIFY watch = nullptr;
    ASSERT_EQ(RegistryNotifyCallback(HKEY_CURRENT_USER, u"Once", u"v", &SelfClosing::Run,
                                     reinterpret_cast<DWORD_PTR>(&closer), &watch),
              S_OK);
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Once", u"v", DWORD{1});
    // Whether it is queued before or after the callback closes the watch, this change must not be
    // delivered.
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Once", u"v", DWORD{2});
    WaitForRegistryNotifications();
    EXPECT_EQ(closer.calls, 1);
    EXPECT_EQ(closer.result, S_OK);
    EXPECT_EQ(RegistryCloseNotification(watch), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
}

TEST_F(Notifications, NoCallbackStartsAfterCloseReturns) {
    Recorder recorder;
    const HREGNOTIFY watch = recorder.watch(HKEY_CURRENT_USER, u"Burst", u"v");
    // Leaves a long queue behind, so that the close is likely to come in the middle of it.
    for (DWORD i = 1; i <= 200; ++i) SimulateRegistryWrite(HKEY_CURRENT_USER, u"Burst", u"v", i);
    ASSERT_EQ(RegistryCloseNotification(watch), S_OK);
    // How many of the 200 were delivered depends on timing, and any number is accepted. What
    // matters is that the count taken after the close no longer grows.
    const std::size_t seen = recorder.calls().size();
    WaitForRegistryNotifications();
    EXPECT_EQ(recorder.calls().size(), seen);
}

// Writes a watched value in lockstep with its deliveries: each delivery returns only once the writer has
// written the next value, so the queue of deliveries is never empty while the writer runs.
class LockstepWriter {
public:
    // The thread starts in the initializer list. As thread_ is the last member, the mutex, the
    // condition and the counters already exist when Run uses them.
    LockstepWriter() : thread_([this] { Run(); }) {
        EXPECT_EQ(RegistryNotifyCallback(HKEY_CURRENT_USER, u"Busy", u"v", &OnChange, reinterpret_cast<DWORD_PTR>(this),
                                         &watch_),
                  S_OK);
    }
    // The order matters. Setting stop_ under the mutex ensures that neither side misses it between
    // testing its condition and going to sleep. The writer is joined first, and the close comes
    // last: it waits for a callback in flight, which without stop_ might be waiting for a write
    // that never comes.
    ~LockstepWriter() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        turn_.notify_all();
        thread_.join();
        RegistryCloseNotification(watch_);
    }

private:
    // The two sides sleep on a condition between their turns: spinning, each would take a processor the other
    // (and the registry's delivery thread) needs.
    static void OnChange(HREGNOTIFY, DWORD_PTR userData, const BYTE*, UINT) {
        auto* self = reinterpret_cast<LockstepWriter*>(userData);
        std::unique_lock<std::mutex> lock(self->mutex_);
        // Delivery 1 has seen = 1 and returns once written_ reaches 2, that is, when the next
        // change is already queued. The wait releases the mutex, so the writer can get on
        // meanwhile.
        const int seen = ++self->delivered_;
        self->turn_.notify_all();
        self->turn_.wait(lock, [&] { return self->written_ > seen || self->stop_; });
    }

    void Run() {
        for (DWORD i = 1;; ++i) {
            // Written without holding mutex_, so a delivery can take the lock while the write is
            // under way. The rising number keeps each write from being identical to the last.
            SimulateRegistryWrite(HKEY_CURRENT_USER, u"Busy", u"v", i);
            std::unique_lock<std::mutex> lock(mutex_);
            ++written_;
            turn_.notify_all();
            // Lets the writer be one write ahead: after write 1 it goes on at once, after write 2
            // it waits for the first delivery.
            turn_.wait(lock, [&] { return delivered_ >= written_ - 1 || stop_; });
            if (stop_) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable turn_;
    int written_ = 0;    // guarded by mutex_
    int delivered_ = 0;  // guarded by mutex_
    bool stop_ = false;  // guarded by mutex_
    HREGNOTIFY watch_ = nullptr;
    std::thread thread_;
};

TEST_F(Notifications, WaitingReturnsWhileAnotherThreadKeepsWriting) {
    Recorder marker;
    const HREGNOTIFY watch = marker.watch(HKEY_CURRENT_USER, u"Marker", u"v");
    // Declared outside the block on purpose. The destructor of a future from std::async blocks
    // until its task ends, so if it were destroyed before the writer, a wait that never returns
    // would hang the test.
    std::future<void> waited;
    {
        LockstepWriter writer;
        SimulateRegistryWrite(HKEY_CURRENT_USER, u"Marker", u"v", DWORD{7});
        waited = std::async(std::launch::async, [] { WaitForRegistryNotifications(); });
        // Only guards against a hang; the writer stops (and a wrong wait ends) when it goes.
        EXPECT_EQ(waited.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        // The marker was written before the wait began, so it must have been delivered by the time
        // the wait returns, whatever the writer queued after it.
        EXPECT_EQ(marker.data(), std::vector<std::optional<Bytes>>{MakeBytes({7, 0, 0, 0})});
    }
    waited.get();
    RegistryCloseNotification(watch);
}

TEST_F(Notifications, AReloadOfTheHivesReportsWhatItChanged) {
    const char16_t* names[] = {u"same", u"changed", u"retyped", u"gone", u"added"};
    for (const char16_t* name : {u"same", u"changed", u"retyped", u"gone"}) {
        SimulateRegistryWrite(HKEY_CURRENT_USER, u"A", name, DWORD{1});
    }
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"B\\Deep", u"x", DWORD{1});
    ASSERT_EQ(SaveRegistry(), ERROR_SUCCESS);
    // Created at full size because a Recorder holds a mutex and cannot be moved, and its address
    // is the user data. There is one for each name and a last one for B\Deep.
    std::vector<Recorder> recorders(std::size(names) + 1);
    std::vector<HREGNOTIFY> watches;
    for (std::size_t i = 0; i < std::size(names); ++i) watches.push_back(recorders[i].watch(HKEY_CURRENT_USER, u"A", names[i]));
    watches.push_back(recorders.back().watch(HKEY_CURRENT_USER, u"B\\Deep", u"x"));

    // The new file keeps "same", changes "changed", stores the same four bytes of "retyped" as
    // binary, leaves out "gone", adds "added" and has no key B at all.
    registry_.writeHiveFile(HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\\A]\n\"same\"=dword:1\n\"changed\"=dword:2\n"
                                               "\"retyped\"=hex:01,00,00,00\n\"added\"=dword:5\n");
    // Setting the folder already in use is what makes the registry load the new file.
    ASSERT_TRUE(SetRegistryFolder(registry_.folder()));
    WaitForRegistryNotifications();

    // In the order of the recorders: an unchanged value gives no call, a retyped one gives its
    // bytes, and a value missing from the file is reported as deleted, also when its whole key is
    // missing.
    const std::vector<std::optional<Bytes>> expected[] = {
        {}, {MakeBytes({2, 0, 0, 0})}, {MakeBytes({1, 0, 0, 0})}, {kNoData}, {MakeBytes({5, 0, 0, 0})}, {kNoData}};
    for (std::size_t i = 0; i < recorders.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorders[i].data(), expected[i]);
    }
    for (const HREGNOTIFY watch : watches) RegistryCloseNotification(watch);
}

TEST_F(Notifications, ResetClosesEveryNotification) {
    Recorder recorder;
    const HREGNOTIFY watch = recorder.watch(HKEY_CURRENT_USER, u"Reset", u"v");
    ResetRegistry();
    // The reset has closed the watch, so this write must reach no callback, and closing the old
    // handle again must fail.
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Reset", u"v", DWORD{1});
    WaitForRegistryNotifications();
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_EQ(RegistryCloseNotification(watch), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
}

TEST_F(Notifications, BadRegistrationsAreRefused) {
    // A handle that was valid once and has been closed, to show that a stale root is refused.
    HKEY closed = nullptr;
    RegCreateKeyEx(HKEY_CURRENT_USER, u"Closed", &closed, nullptr);
    RegCloseKey(closed);
    Recorder recorder;
    HREGNOTIFY watch = nullptr;
    // One character more than the 16,383 that Windows allows in a value name.
    const std::u16string longName(16384, u'n');
    EXPECT_EQ(RegistryNotifyCallback(HKEY_CURRENT_USER, u"k", u"v", nullptr, 0, &watch), E_INVALIDARG);
    EXPECT_EQ(RegistryNotifyCallback(HKEY_CURRENT_USER, u"k", u"v", &Recorder::Callback, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(RegistryNotifyCallback(closed, u"k", u"v", &Recorder::Callback, 0, &watch),
              HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
    // The path is a, two backslashes, b: the empty name between them makes it a bad key.
    EXPECT_EQ(RegistryNotifyCallback(HKEY_CURRENT_USER, u"a\\\\b", u"v", &Recorder::Callback, 0, &watch),
              HRESULT_FROM_WIN32(ERROR_BADKEY));
    EXPECT_EQ(RegistryNotifyCallback(HKEY_CURRENT_USER, u"k", longName.c_str(), &Recorder::Callback, 0, &watch),
              E_INVALIDARG);
    EXPECT_EQ(RegistryNotifyWindow(HKEY_CURRENT_USER, u"k", u"v", nullptr, WM_USER, 0, &watch), E_INVALIDARG);
    // None of the refused registrations may have stored a handle.
    EXPECT_EQ(watch, nullptr);
    EXPECT_EQ(RegistryCloseNotification(nullptr), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
}

TEST_F(Notifications, WindowsGetTheirMessagePosted) {
    testkit::RecordingWindow window;
    HREGNOTIFY commandLine = nullptr, withData = nullptr;
    ASSERT_EQ(RegistryNotifyWindow(HKEY_CURRENT_USER, u"Software\\Orvo", u"ParvelTestCommandLine", window.hwnd(),
                                   102036, 0, &commandLine),
              S_OK);
    ASSERT_EQ(RegistryNotifyWindow(HKEY_CURRENT_USER, u"Software\\Orvo", u"Other", window.hwnd(), WM_USER + 1, 77,
                                   &withData),
              S_OK);

    // A launcher writes the name in another case and the text without its terminator.
    OpenKey key(HKEY_CURRENT_USER, u"\\Software\\Orvo");
    const Bytes command = TextBytes(u"--switchtopage Parvel://home", false);
    SetValue(key, u"ParvelTestCommandline", REG_SZ, command);
    SetValue(key, u"ParvelTestCommandline", REG_SZ, command);  // identical: no second message
    SetValue(key, u"Other", REG_DWORD, MakeBytes({5, 0, 0, 0}));
    WaitForRegistryNotifications();

    // Posted messages sit in the queue of the thread that created the window, so they are fetched
    // and dispatched here before the window can record them. PeekMessage ends the loop when the
    // queue is empty, where GetMessage would block.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    // One message although the command was written twice. In the next check the 77 given at
    // registration comes back, and the last field stays 0 although the value became 5: the message
    // does not carry the data.
    EXPECT_EQ(window.messages(102036), std::vector<testkit::RecordingWindow::Message>({{102036, 0, 0}}));
    EXPECT_EQ(window.messages(WM_USER + 1), std::vector<testkit::RecordingWindow::Message>({{WM_USER + 1, 77, 0}}));

    EXPECT_EQ(RegistryCloseNotification(commandLine), S_OK);
    EXPECT_EQ(RegistryCloseNotification(withData), S_OK);
}

}  // namespace
