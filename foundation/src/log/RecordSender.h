#pragma once
// The remote sink's connection: a thread of its own connects to a TCP service and sends the records that any
// thread queues, in order, so that no caller ever waits on the network.
//
// The thread connects once (within 60 seconds); when that fails it ends, and queued and later records are
// discarded. Records wait in a queue of at most `queueBytes`; a record that does not fit is dropped and
// counted, and a notice record (made by `notice` from the count) goes ahead of the next one sent. A record that
// cannot be sent whole within 5 seconds ends the connection in the same way.

#include "Log/RemoteLogSink.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Log {

class RecordSender {
public:
    using Record = std::vector<std::uint8_t>;
    using NoticeMaker = std::function<Record(std::size_t dropped)>;

    // Starts the thread, which connects to the numeric address and port.
    RecordSender(std::string host, std::uint16_t port, std::size_t queueBytes, NoticeMaker notice);
    // Abandons a connect in progress at once, gives the thread at most one second to send what is queued, and
    // joins it.
    ~RecordSender();
    RecordSender(const RecordSender&) = delete;
    RecordSender& operator=(const RecordSender&) = delete;

    RemoteLogSink::State GetState() const { return state_.load(); }

    // Queues the record, or counts it as dropped when the queue is full; nothing once unconnected.
    void Send(Record record);

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    // A connected non-blocking socket, or -1 when no candidate address answers in time or the sender stops.
    int Connect() const;
    // Whether every byte went out before the record's deadline (shortened once the sender stops).
    bool SendAll(int fd, const Record& record);
    // The next record to send, or false once stopped with nothing left.
    bool Next(Record& record);
    void Abandon();

    const std::string host_;
    const std::uint16_t port_;
    const std::size_t queueBytes_;
    const NoticeMaker notice_;
    const int wake_;  // an eventfd, readable once the sender stops

    std::atomic<RemoteLogSink::State> state_{RemoteLogSink::State::Connecting};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Record> queue_;        // guarded by mutex_
    std::size_t queuedBytes_ = 0;     // guarded by mutex_
    std::size_t dropped_ = 0;         // guarded by mutex_: since the last notice
    bool stopping_ = false;           // guarded by mutex_
    Clock::time_point drainDeadline_;  // guarded by mutex_: set when stopping
    std::thread thread_;              // started last
};

}  // namespace Log
