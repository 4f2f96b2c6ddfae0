// Two recorders on two lines in one process, each line on its worker's thread: the waits of each exchange
// are those of its own line, and a silent recorder holds up nothing on the other line.
#include "device/deviceservice.h"
#include "link/lineworker.h"
#include "link/portmap.h"
#include "link/qtserialport.h"
#include "tests/support/simulatorprocess.h"
#include "tests/support/virtualline.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <latch>

using namespace kt;

namespace {
const Station kStation = Station::of(2);

// A worker on a virtual line of its own; `port` is made on the line's thread and used only in its jobs.
struct VirtualLine {
    VirtualLinePort* port = nullptr;
    LineWorker worker{[this] {
        auto made = std::make_unique<VirtualLinePort>();
        port = made.get();
        return made;
    }};

    explicit VirtualLine(const QStringList& simArguments) {
        const bool opened = worker.call([&](Link& link) {
            link.waiter().setTimeSource(&port->clock);
            QString why;
            return port->recorder.start(simArguments) && port->open(&why);
        });
        EXPECT_TRUE(opened);
    }
};

// The counters as a front end reads them: in a command scope of their own, with the fixed waits.
RecordCounters readCounters(Link& link) {
    const auto scope = link.beginCommand(QStringLiteral("test"));
    return DeviceService(link, kStation).counters();
}

// Runs the caller's events until `done` holds or 20 s passed.
bool processUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

TEST(LineWorkers, EachExchangeWaitsOnItsOwnLineAndASilentRecorderHoldsUpNothingElse) {
    VirtualLine talking({"--records", "20"});
    VirtualLine silent({"--records", "5"});
    silent.worker.call([&](Link&) { return silent.port->recorder.command(QStringLiteral("fault silent")); });

    // The silent line's job is held 100 ms into its first wait until the other line's job has ended: on a
    // thread shared by both lines this could never end.
    std::latch talkingDone(1);
    std::optional<RecordCounters> fromSilent;
    std::optional<RecordCounters> fromTalking;
    QObject receiver;
    silent.worker.post(
        [&](Link& link) {
            silent.port->clock.after(100, [&] { talkingDone.wait(); });
            return readCounters(link);
        },
        &receiver, [&](const RecordCounters& c) { fromSilent = c; });
    talking.worker.post(readCounters, &receiver, [&](const RecordCounters& c) {
        fromTalking = c;
        talkingDone.count_down();
    });
    ASSERT_TRUE(processUntil([&] { return fromSilent && fromTalking; }));

    EXPECT_TRUE(fromTalking->complete());
    EXPECT_EQ(fromTalking->records, 20);
    EXPECT_EQ(fromTalking->pointer, 240);
    EXPECT_EQ(fromSilent->countStatus.reply, ReplyStatus::Missing);
    EXPECT_EQ(fromSilent->pointerStatus.reply, ReplyStatus::Missing);
    // The fixed waits of the two reads (200 ms for the count, 400 ms for the pointer), on each line's clock.
    for (VirtualLine* line : {&talking, &silent}) {
        line->worker.call([&](Link&) {
            EXPECT_EQ(line->port->clock.waits(), (QList<std::int32_t>{200, 400}));
            EXPECT_EQ(line->port->clock.nowMs(), 600);
        });
    }
}

TEST(LineWorkers, JobsOfOneLineRunOneAfterTheOtherInTheOrderPosted) {
    VirtualLine line({"--records", "3"});
    QList<int> order;
    QObject receiver;
    // The line is held until all three are posted, so that the later ones are waiting while the first runs.
    std::latch posted(1);
    line.worker.post([&posted](Link&) { posted.wait(); }, &receiver, [] {});
    for (int job = 0; job < 3; ++job) {
        line.worker.post(
            [job, &line](Link& link) {
                readCounters(link);
                return std::pair(job, line.port->clock.nowMs());
            },
            &receiver, [&order](const std::pair<int, std::int64_t>& done) { order << done.first; });
    }
    posted.count_down();
    ASSERT_TRUE(processUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QList<int>{0, 1, 2}));
    // Three reads of counters, none inside another's wait: 3 x (200 + 400) ms.
    EXPECT_EQ(line.worker.call([&](Link&) { return line.port->clock.nowMs(); }), 1800);
}

TEST(LineWorkers, ShutdownEndsTheWaitInProgressAndTheJobsPostedAfterIt) {
    VirtualLine line({"--records", "3"});
    line.worker.call([&](Link&) { return line.port->recorder.command(QStringLiteral("fault silent")); });
    std::latch inWait(1);
    std::latch shuttingDown(1);
    std::optional<RecordCounters> first;
    std::optional<RecordCounters> second;
    QObject receiver;
    line.worker.post(
        [&](Link& link) {
            line.port->clock.after(50, [&] {
                inWait.count_down();
                shuttingDown.wait();
                // The worker's shutdown reaches the line within this wait.
                for (int i = 0; i < 1000 && !link.waiter().isShuttingDown(); ++i)
                    QCoreApplication::processEvents();
            });
            return readCounters(link);
        },
        &receiver, [&](const RecordCounters& c) { first = c; });
    line.worker.post(readCounters, &receiver, [&](const RecordCounters& c) { second = c; });
    inWait.wait();
    shuttingDown.count_down();
    line.worker.shutdown();
    QCoreApplication::processEvents();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->countStatus.outcome, Link::Result::Outcome::Interrupted);
    EXPECT_FALSE(first->pointerStatus.sent()) << "no further request after the shutdown";
    EXPECT_FALSE(second->countStatus.sent()) << "a job after the shutdown gets no command scope";
}

// In real time, with two simulator processes on two ptys: the talking recorder's reads are done while the
// silent one's still wait.
TEST(LineWorkersOnPtys, ASilentRecorderDoesNotHoldUpTheOther) {
    SimulatorProcess talkingSim;
    SimulatorProcess silentSim;
    ASSERT_TRUE(talkingSim.start({"--records", "7"}));
    ASSERT_TRUE(silentSim.start({"--records", "7"}));
    ASSERT_TRUE(silentSim.command(QStringLiteral("fault silent")));
    const auto lineOf = [](const QString& path) {
        return [path] {
            auto port = std::make_unique<QtSerialPortService>(PortMap({{1, path}}));
            port->setPortNumber(1);
            return port;
        };
    };
    LineWorker talking(lineOf(talkingSim.linkPath()));
    LineWorker silent(lineOf(silentSim.linkPath()));
    const auto open = [](Link& link) {
        QString why;
        return link.port().open(&why);
    };
    ASSERT_TRUE(talking.call(open));
    ASSERT_TRUE(silent.call(open));

    QStringList finished;
    QObject receiver;
    // Three rounds of counters with nothing answering: 1.8 s of fixed waits.
    silent.post(
        [](Link& link) {
            for (int round = 0; round < 3; ++round)
                readCounters(link);
        },
        &receiver, [&] { finished << QStringLiteral("silent"); });
    talking.post(readCounters, &receiver, [&](const RecordCounters& c) {
        EXPECT_EQ(c.records, 7);
        finished << QStringLiteral("talking");
    });
    ASSERT_TRUE(processUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(finished, (QStringList{"talking", "silent"}));
    EXPECT_EQ(talkingSim.receivedFrames(),
              (QStringList{"02 03 00 26 00 01 65 F2", "02 03 00 27 00 02 74 33"}));
}
} // namespace
