#include "link/lineworker.h"

#include <QThread>

#include <condition_variable>

#include <optional>

namespace kt {

// The line's thread: it makes the port and the link, runs the jobs from its queue one at a time and, once
// told to stop and the queue is empty, destroys both and ends.
class LineWorker::Thread : public QThread {
public:
    explicit Thread(PortFactory makePort)
        : m_makePort(std::move(makePort)) {}

    // Blocks until the port and the link exist, so that jobs find them.
    void startLine() {
        std::unique_lock lock(m_mutex);
        start();
        m_ready.wait(lock, [this] { return m_link != nullptr; });
    }

    void enqueue(std::function<void(Link&)> job) {
        {
            const std::lock_guard lock(m_mutex);
            Q_ASSERT(!m_stopping);
            m_jobs.push_back(std::move(job));
        }
        QMetaObject::invokeMethod(
            m_context, [this] { drain(); }, Qt::QueuedConnection);
    }

    void beginStop() {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            m_stopping = true;
        }
        // Runs inside the wait of a job in progress, if any, ending it.
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                m_link->waiter().shutdown();
                drain();
            },
            Qt::QueuedConnection);
    }

protected:
    void run() override {
        std::unique_ptr<SerialPortService> port = m_makePort();
        QObject context;
        std::optional<Link> link(std::in_place, *port);
        {
            const std::lock_guard lock(m_mutex);
            m_context = &context;
            m_link = &*link;
        }
        m_ready.notify_all();
        exec();
        link.reset();
        port.reset();
    }

private:
    std::optional<std::function<void(Link&)>> next() {
        const std::lock_guard lock(m_mutex);
        if (m_jobs.empty())
            return std::nullopt;
        std::function<void(Link&)> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        return job;
    }

    // The waits of a job run the thread's events, this call's among them: only the outermost call runs jobs.
    void drain() {
        if (m_draining)
            return;
        m_draining = true;
        while (std::optional<std::function<void(Link&)>> job = next())
            (*job)(*m_link);
        m_draining = false;
        const std::lock_guard lock(m_mutex);
        if (m_stopping && m_jobs.empty())
            quit();
    }

    const PortFactory m_makePort;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void(Link&)>> m_jobs;
    bool m_stopping = false;
    QObject* m_context = nullptr; // lives on the line's thread
    Link* m_link = nullptr;       // used on the line's thread only
    bool m_draining = false;      // line's thread only
};

LineWorker::LineWorker(PortFactory makePort)
    : m_thread(std::make_unique<Thread>(std::move(makePort))) {
    m_thread->startLine();
}

LineWorker::~LineWorker() {
    shutdown();
}

void LineWorker::shutdown() {
    m_thread->beginStop();
    m_thread->wait();
}

void LineWorker::beginShutdown() {
    m_thread->beginStop();
}

void LineWorker::enqueue(std::function<void(Link&)> job) {
    m_thread->enqueue(std::move(job));
}

} // namespace kt
