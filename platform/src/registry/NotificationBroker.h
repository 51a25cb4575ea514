#pragma once
// The broker behind RegistryNotify.h: the watches, the queue of changes to deliver, and the one thread that
// delivers them.

#include "HiveTree.h"
#include "platform/RegistryNotify.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace platform::registry {

// One real change of a value, as the store reports it.
struct Change {
    Hive hive;
    std::u16string_view keyPath;    // folded
    std::u16string_view valueName;  // folded
    const ValueData* data;  // the new bytes; null when the value was deleted
};

struct CallbackTarget {
    REGISTRYNOTIFYCALLBACK callback;
    DWORD_PTR userData;
};

struct WindowTarget {
    HWND window;
    UINT message;
    DWORD_PTR userData;
};

struct Watch {
    Hive hive;
    std::u16string keyPath;                   // folded
    std::optional<std::u16string> valueName;  // folded; none watches every value of the key
    std::variant<CallbackTarget, WindowTarget> target;
};

class NotificationBroker {
public:
    static NotificationBroker& Instance();

    NotificationBroker() = default;
    NotificationBroker(const NotificationBroker&) = delete;
    NotificationBroker& operator=(const NotificationBroker&) = delete;

    // Queues the change for every watch of it. The store calls this under its own lock, so the queue
    // keeps the order of the changes.
    void Publish(const Change& change);
    HREGNOTIFY Add(Watch watch);
    bool HasWatches();
    HRESULT Close(HREGNOTIFY notification);
    // Ends every watch and drops what is queued (waiting for a callback in flight, except on the broker thread).
    void CloseAll();
    // Returns once the changes published before the call are delivered, with the changes that their callbacks
    // made in turn; later changes may still be queued.
    void WaitForDelivery();

private:
    struct Delivery {
        std::uint64_t watch;
        std::optional<std::vector<BYTE>> data;
        // The change from outside the broker thread that led to this delivery: its own, or the one whose
        // callback made it.
        std::uint64_t cause;
    };

    // The broker thread of the given generation: delivers until it is told to end.
    void Run(std::uint64_t generation);
    // With no watch left, ends the broker thread and joins it (not from the broker thread itself, which ends at the
    // next close from another thread); what is queued is dropped, since no watch remains to deliver it to.
    void EndThreadWhenUnwatched(std::unique_lock<std::mutex>& lock);
    bool OnBrokerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    void WaitWhileRunning(std::unique_lock<std::mutex>& lock, std::uint64_t watch);
    void Ended(std::uint64_t cause);  // a delivery of cause ran or was dropped; mutex_ held

    std::mutex mutex_;
    std::condition_variable work_;  // a delivery was queued
    std::condition_variable idle_;  // a delivery ended
    std::map<std::uint64_t, Watch> watches_;
    std::deque<Delivery> queue_;
    std::uint64_t nextWatch_ = 1;
    std::uint64_t running_ = 0;  // the watch whose delivery runs now; 0 for none
    std::uint64_t runningCause_ = 0;
    std::uint64_t changes_ = 0;  // changes published from outside the broker thread, which number the causes
    std::map<std::uint64_t, std::size_t> pending_;  // deliveries queued or running, counted by cause
    // Started with the first watch, and ended and joined once the last one is closed, so that no thread of the
    // broker outlives the watches it serves (nor runs while the process exits).
    std::thread thread_;
    std::uint64_t generation_ = 0;  // the generation of the broker thread started last
    std::uint64_t ended_ = 0;       // broker threads of this generation and older end
};

}  // namespace platform::registry
