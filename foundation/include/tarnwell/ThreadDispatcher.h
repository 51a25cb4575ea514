#pragma once
// CThreadDispatcher hands work from any thread to the one thread that drains it, in posting order (work posted
// for when the thread is idle after the rest).
//
// Every posting object takes a client id once and posts all its requests under it, so that it can cancel them
// all when it is destroyed. A cancelled request stays queued and is dropped unrun when it reaches the front:
// every posted request is taken by exactly one ProcessOne step, which keeps a draining thread that is woken once
// per request (one window message per RequestPosted or IdleRequestPosted) in step with the queue.
//
// Work that comes in pieces and must leave the thread to its user between them (a body read a pass at a time) is
// posted for when the thread is idle: such a request runs only when no ordinary one waits, and the main route
// announces it with an idle message, which the thread takes after its input, painting and timers.
//
// A closed dispatcher refuses posts: a thread that posts late, while its owner tears the dispatcher down, has its
// function dropped instead of queued where nobody will run it.
//
// The main dispatcher (the UI thread's) is registered process-wide as number 0 by the application, which owns it.
// Threads other than the UI thread post to it with PostToMainDispatcher, which holds the registration for the
// whole post, so the owner may unregister, close and destroy it while they still run.

#include "platform/Types.h"
#include "platform/Messages.h"

#include <boost/function.hpp>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/signals2/signal.hpp>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <optional>

class CThreadDispatcher {
public:
    using ClientId = std::uint32_t;
    using Function = boost::function<void()>;

    // Fired once for every posted request, on the posting thread, while the queue lock is held: handlers must
    // be short and must not use this dispatcher.
    boost::signals2::signal<void()> RequestPosted;
    // Fired as RequestPosted is, for every request posted with PostWhenIdle (and only for those).
    boost::signals2::signal<void()> IdleRequestPosted;

    CThreadDispatcher() = default;
    // Closes the dispatcher.
    virtual ~CThreadDispatcher();
    CThreadDispatcher(const CThreadDispatcher&) = delete;
    CThreadDispatcher& operator=(const CThreadDispatcher&) = delete;

    // A new client id: 0 first, then counting up; unique across threads.
    ClientId NextClientId();
    ClientId NewClientId() { return NextClientId(); }

    // Queues function under the client id, fires RequestPosted and wakes one waiter; true. A closed dispatcher
    // refuses: the function is dropped unrun, with no lock held, and the answer is false. Any thread.
    bool Post(ClientId clientId, Function function);
    // As Post, for when the thread is idle: the request waits behind every ordinary one, and IdleRequestPosted
    // is fired instead of RequestPosted. Any thread.
    bool PostWhenIdle(ClientId clientId, Function function);
    // Marks every queued request of the client id inactive; they stay queued and are dropped unrun. Any thread.
    void Cancel(ClientId clientId);

    // Takes the oldest ordinary request, or when none waits the oldest posted for when idle, and runs it when
    // active (without holding the lock, so it may post again); nothing on an empty queue. Exceptions of the
    // function pass to the caller, the request already taken.
    void ProcessOne();
    // Steps until no ordinary request waits, including those posted by the functions that run, and runs the
    // requests for when idle that waited when it began: one turn of an idle thread, so work for when idle posted
    // meanwhile (the next piece of the same work) waits for the next call.
    void ProcessAll();
    // Refuses every later Post and drops the queued requests unrun (destroyed after the queue lock is released, so
    // their destructors may post elsewhere). A post that races the close is either refused or dropped here. Any
    // thread; closing again does nothing.
    void Close();

    // Enters the dispatcher as number 0; ignored for null or when number 0 is taken (the first one stays).
    static void RegisterMainDispatcher(CThreadDispatcher* dispatcher);
    static void UnregisterMainDispatcher();
    // Number 0, or null when none is registered.
    static CThreadDispatcher* FindMainDispatcher();
    // Number 0; throws std::exception when none is registered. Destructors use FindMainDispatcher instead.
    static CThreadDispatcher& GetMainDispatcher();
    // Posts to number 0 under a fresh client id, holding the registration throughout, so that nothing is posted to
    // a dispatcher after UnregisterMainDispatcher returned. False, the function dropped unrun on the calling thread
    // with no lock held, when none is registered or it is closed.
    static bool PostToMainDispatcher(Function function);
    // The same under the caller's client id, so that a later Cancel of that id drops it.
    static bool PostToMainDispatcher(ClientId clientId, Function function);

protected:
    // Blocks until a request is queued or StopWaiting was called; false once stopping. The queue and the stop
    // request are checked under the queue lock, so a post or a stop that happens just before the wait is seen.
    bool WaitForRequest();
    // Ends every current and later WaitForRequest.
    void StopWaiting();

private:
    // The client id is the only key; the other fields change in place. The container hands out its elements as
    // const, and its `modify` would re-check the request's place among every request of the same client (all the
    // checks a mail result posts share one client).
    struct Request {
        ClientId clientId;
        mutable bool active;
        mutable Function function;
    };
    struct ByClient {};
    // std::hash of an integer is the integer itself.
    using Queue = boost::multi_index_container<
        Request,
        boost::multi_index::indexed_by<
            boost::multi_index::sequenced<>,
            boost::multi_index::hashed_non_unique<boost::multi_index::tag<ByClient>,
                                                  boost::multi_index::member<Request, ClientId, &Request::clientId>,
                                                  std::hash<ClientId>>>>;

    enum class Lane { Ordinary, Idle };

    // Queues function as Post or PostWhenIdle does, taking it only when the dispatcher is open; false (function
    // left as it was) once closed.
    bool TryPost(Lane lane, ClientId clientId, Function& function);
    // Both PostToMainDispatcher forms: under `clientId`, or a fresh one when it has none.
    static bool PostToMain(std::optional<ClientId> clientId, Function function);
    // Removes the oldest request of the first lane that holds one and hands out its function when it is active
    // (left empty otherwise); false when none of them holds a request.
    bool TakeOldest(Function& function, std::initializer_list<Lane> lanes);
    // How many requests for when idle are queued.
    std::size_t IdleWaiting();

    std::mutex queueLock_;
    std::condition_variable requestQueued_;
    Queue queue_;
    Queue idleQueue_;
    bool stopWaiting_ = false;
    bool closed_ = false;
    std::atomic<ClientId> nextClientId_{0};
};

// The window message that announces one queued request of the main dispatcher (WM_USER + 2).
constexpr platform::UINT WM_DISPATCHER_REQUEST = platform::WM_USER + 2;

// The connections of a main-thread route; both end with it, or with disconnect.
struct RequestMessageRoute {
    boost::signals2::scoped_connection requests;
    boost::signals2::scoped_connection idleRequests;

    void disconnect() {
        requests.disconnect();
        idleRequests.disconnect();
    }
};

// The main-thread route: posts WM_DISPATCHER_REQUEST to the window for every ordinary request, and queues it as
// an idle message (PostIdleMessage) for every request posted for when idle. The window's procedure calls
// ProcessOne once per such message: an idle message comes after every posted one, so each finds its own kind.
RequestMessageRoute ConnectRequestMessages(CThreadDispatcher& dispatcher, platform::HWND window);
