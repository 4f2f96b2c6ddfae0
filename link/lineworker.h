#pragma once

#include "link/link.h"
#include "link/serialport.h"

#include <QMetaObject>
#include <QObject>

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

class QThread;

namespace kt {

// One line (a serial port or a network gateway) served on a thread of its own, for everything that is not
// the window. The port, its Link and the link's Waiter are made, used and destroyed on that thread, so the
// nested waits of one line hold up nothing on another: each line has its own wait clock.
//
// Work reaches the line as jobs, run one after the other in the order posted; a job is ordinary synchronous
// code on the line's Link (DeviceService, RecordMemory, BusScan), taking a command scope as a front end
// does. A job never starts inside the wait of another job.
//
//   LineWorker line([device] { return std::make_unique<QtSerialPortService>(...); });
//   line.post([](Link& link) { const auto scope = link.beginTick(); return DeviceService(link, s).counters();
//   },
//             this, [this](const RecordCounters& c) { show(c); });   // on this object's thread
//
// The link's signals (noted, portLost, replied, ...) come from the line's thread: connect to them with a
// context object and they arrive queued on its thread. shutdown() ends the job in progress within one
// exchange. The worker itself belongs to the thread that made it; post() and call() may come from any
// thread, but not after shutdown() started.
class LineWorker {
public:
    using PortFactory = std::function<std::unique_ptr<SerialPortService>()>;

    // Starts the line's thread and makes the port there (not opened: a job opens it).
    explicit LineWorker(PortFactory makePort);
    // Shuts the line down.
    ~LineWorker();
    LineWorker(const LineWorker&) = delete;
    LineWorker& operator=(const LineWorker&) = delete;

    // Runs job(link) on the line's thread after the jobs posted before it, then done(result) on the thread
    // of `receiver` (done(), for a job that returns nothing). The receiver outlives the worker (shut the
    // worker down first); a done not yet delivered when the receiver is destroyed is dropped with it.
    template <typename Job, typename Done> void post(Job job, QObject* receiver, Done done) {
        using Result = std::invoke_result_t<Job&, Link&>;
        enqueue([job = std::move(job), receiver, done = std::move(done)](Link& link) mutable {
            if constexpr (std::is_void_v<Result>) {
                job(link);
                QMetaObject::invokeMethod(receiver, std::move(done), Qt::QueuedConnection);
            } else {
                QMetaObject::invokeMethod(
                    receiver,
                    [done = std::move(done), result = job(link)]() mutable { done(std::move(result)); },
                    Qt::QueuedConnection);
            }
        });
    }

    // Runs job(link) on the line's thread after the jobs posted before it and returns its result: for set-up,
    // and for a caller that has nothing else to do meanwhile. Never from a job of the same line.
    template <typename Job> std::invoke_result_t<Job&, Link&> call(Job job) {
        using Result = std::invoke_result_t<Job&, Link&>;
        std::promise<Result> promise;
        std::future<Result> future = promise.get_future();
        enqueue([&job, &promise](Link& link) {
            if constexpr (std::is_void_v<Result>) {
                job(link);
                promise.set_value();
            } else {
                promise.set_value(job(link));
            }
        });
        return future.get();
    }

    // Ends every wait of the job in progress and makes later waits return at once (the link gives no further
    // command scope), lets the jobs already posted run to their quick end, destroys the link and the port on
    // the line's thread and ends it. Returns when the thread has ended; a second call does nothing. Never
    // from a job of the same line.
    void shutdown();
    // Starts the shutdown and returns at once, so that several lines end side by side; shutdown() then waits
    // for the end.
    void beginShutdown();

private:
    class Thread;
    void enqueue(std::function<void(Link&)> job);

    std::unique_ptr<Thread> m_thread;
};

} // namespace kt
