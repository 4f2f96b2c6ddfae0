// The recorder's operations as typed calls on a link and a station, without any window model: against the
// simulator's logic on the virtual line and the simulator process on a pty.
#include "device/deviceservice.h"
#include "tests/support/linerig.h"

#include <gtest/gtest.h>

using namespace kt;
using Outcome = Link::Result::Outcome;

namespace {
// The station the simulator answers to when it is started without --station.
const Station kStation = Station::of(2);

class Service : public ::testing::TestWithParam<Line> {
protected:
    // Only picks the kind of line. It is opened by start(), so that each test can choose the
    // simulator's arguments first.
    Service()
        : rig(GetParam()) {}

    void start(const QStringList& arguments = {}) {
        // ASSERT_ needs a function returning void and, on failure, leaves only this helper; the
        // calling test runs on, already marked as failed.
        ASSERT_TRUE(rig.openLine(arguments)) << rig.why.toStdString();
    }
    void simCommand(const QString& line) {
        ASSERT_TRUE(rig.sim.command(line)) << rig.sim.lastAnswer().toStdString();
    }

    // One operation in a command scope of its own, as a front end runs it.
    template <typename Op> auto run(Op op) {
        // The scope has to outlive the operation and ends when run() returns, so two calls of
        // run() are two separate commands on the link. The result is returned by value because the
        // service is gone by then.
        const auto scope = rig.link.beginCommand(QStringLiteral("test"));
        EXPECT_TRUE(scope);
        DeviceService device(rig.link, kStation);
        return op(device);
    }

    LineRig rig;
};

// Takes two reads: one register at 0x26 for the count and two at 0x27 for the pointer. With 20
// records the pointer stands at 20 * 12 = 240.
TEST_P(Service, CountersGiveRecordsAndPointer) {
    start({"--records", "20"});
    const RecordCounters c = run([](DeviceService& d) { return d.counters(); });
    EXPECT_TRUE(c.complete());
    EXPECT_EQ(c.records, 20);
    EXPECT_EQ(c.pointer, 20 * 12) << "12 bytes per record of two channels";
    // CRCs worked out with the Modbus CRC-16 (poly 0xA001, start 0xFFFF, low byte first).
    EXPECT_EQ(rig.sim.receivedFrames(), (QStringList{"02 03 00 26 00 01 65 F2", "02 03 00 27 00 02 74 33"}));
}

TEST_P(Service, ClockIsTheRecordersDateAndTime) {
    start({"--time", "2024-11-15 09:15:30"});
    const RecorderClock clock = run([](DeviceService& d) { return d.clock(); });
    ASSERT_TRUE(clock.status.complete());
    ASSERT_TRUE(clock.time);
    EXPECT_EQ(clock.time->date(), QDate(2024, 11, 15));
    // The simulated clock may move on between start and read, so a small difference is allowed in
    // either direction.
    EXPECT_LE(std::abs(clock.time->time().secsTo(QTime(9, 15, 30))), 2);
    // 3 header bytes, 8 bytes from four registers and 2 CRC bytes.
    EXPECT_EQ(clock.reply.size(), 13);
}

TEST_P(Service, SetClockWritesTheFourRegistersAndTheCoilThenTheClockReadsBackWhatWasWritten) {
    // A start date far from the one written, so that the date read back can only come from
    // setClock.
    start({"--time", "2020-01-01 00:00:00"});
    // Second, minute, hour, weekday, day, month, year: Friday 15 November 2024 09:15:30.
    const DeviceStatus status = run([](DeviceService& d) {
        return d.setClock({0x30, 0x15, 0x09, 0x06, 0x15, 0x11, 0x24});
    });
    EXPECT_TRUE(status.complete());
    // The frames are looked at only once the simulator has recorded all five; the size check after
    // it guards the indexing below.
    ASSERT_TRUE(rig.sim.waitForFrames(5));
    const QStringList frames = rig.sim.receivedFrames();
    ASSERT_EQ(frames.size(), 5);
    // The registers go out from 0x25 down to 0x22 and the coil last. setClock gets only the year
    // 0x24, and the frame carries 20 in front of it. The comparisons leave out the CRC.
    EXPECT_TRUE(frames[0].startsWith("02 06 00 25 20 24")) << "century|year first";
    EXPECT_TRUE(frames[1].startsWith("02 06 00 24 06 11"));
    EXPECT_TRUE(frames[2].startsWith("02 06 00 23 15 09"));
    EXPECT_TRUE(frames[3].startsWith("02 06 00 22 15 30"));
    EXPECT_TRUE(frames[4].startsWith("02 05 00 08 FF 00"));
    const RecorderClock clock = run([](DeviceService& d) { return d.clock(); });
    ASSERT_TRUE(clock.time);
    EXPECT_EQ(clock.time->date(), QDate(2024, 11, 15));
    EXPECT_LE(std::abs(clock.time->time().secsTo(QTime(9, 15, 30))), 5);
}

TEST_P(Service, IntervalReadAndWritten) {
    start();
    // Register 45 holds the interval. The preset 60 differs from the 600 written later (0x02,
    // 0x58), so the second read proves that the write arrived.
    simCommand("reg 45 60");
    EXPECT_EQ(run([](DeviceService& d) { return d.interval(); }).seconds, 60);
    EXPECT_TRUE(run([](DeviceService& d) { return d.setInterval(0x02, 0x58); }).complete());
    const RecordingIntervalValue interval = run([](DeviceService& d) { return d.interval(); });
    EXPECT_TRUE(interval.status.complete());
    EXPECT_EQ(interval.seconds, 600);
}

TEST_P(Service, LiveValuesKeepTheirSign) {
    start();
    simCommand("live 2534 45000");
    // Counts the calls of the function passed to live(), which must happen once per read.
    int halfway = 0;
    const LiveValues live = run([&](DeviceService& d) { return d.live(3, 0, 2, [&] { ++halfway; }); });
    EXPECT_TRUE(live.status.complete());
    // 45000 lies above the limit of 40000 and so becomes 45000 - 65536 = -20536.
    EXPECT_EQ(live.readings, (QVector<std::int32_t>{2534, 45000 - 65536}));
    EXPECT_EQ(halfway, 1);
}

// Storing comes first, while there is something to count: 20 records become 21. Count and pointer
// are cleared by separate operations, and both are needed before the last read gives zeros.
TEST_P(Service, ClearingAndStoringChangeTheCounters) {
    start({"--records", "20"});
    EXPECT_TRUE(run([](DeviceService& d) { return d.storeNow(); }).complete());
    EXPECT_EQ(run([](DeviceService& d) { return d.counters(); }).records, 21);
    EXPECT_TRUE(run([](DeviceService& d) { return d.clearCount(); }).complete());
    EXPECT_TRUE(run([](DeviceService& d) { return d.clearPointer(); }).complete());
    const RecordCounters c = run([](DeviceService& d) { return d.counters(); });
    EXPECT_EQ(c.records, 0);
    EXPECT_EQ(c.pointer, 0);
}

TEST_P(Service, NothingGoesOutOnAClosedPortOrToAStationThatIsNone) {
    start();
    {
        // Opened by hand instead of through run(), which is tied to kStation; it covers all the
        // attempts in this block.
        const auto scope = rig.link.beginCommand(QStringLiteral("test"));
        const Station none = Station::fromText(QStringLiteral("251"));
        EXPECT_FALSE(none.valid());
        QStringList refused;
        // Connected without a context object, so the connection lasts as long as the link while
        // the captured list ends with this block: no refusal may be provoked after it.
        QObject::connect(&rig.link, &Link::stationRefused, [&](const QString& text) { refused << text; });
        EXPECT_EQ(DeviceService(rig.link, none).interval().status.outcome, Outcome::Refused);
        EXPECT_EQ(refused, QStringList{"251"});
        // Closed only after the refusal, so that Refused is seen on an open port and PortClosed
        // with a valid station.
        rig.port.close();
        EXPECT_EQ(DeviceService(rig.link, kStation).counters().countStatus.outcome, Outcome::PortClosed);
        EXPECT_EQ(DeviceService(rig.link, kStation).counters().pointerStatus.outcome, Outcome::NotSent)
            << "the pointer is not asked for when the count did not go out";
    }
    // Holds for the whole test: neither the refused station nor the closed port let a frame
    // through.
    EXPECT_TRUE(rig.sim.receivedFrames().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lines, Service, ::testing::Values(Line::Virtual, Line::Pty),
                         [](const auto& info) { return info.param == Line::Pty ? "pty" : "virtual"; });

// Every operation's status on a reply that is not whole, on the virtual line (the pty's faults are the same
// simulator logic).
struct FaultCase {
    const char* name;
    // Sent to the simulator as a command, word for word.
    const char* fault;
    ReplyStatus status;
};

using Operation = std::function<DeviceStatus(DeviceService&)>;
// Brings every operation to the same signature, so one loop can test reads and writes alike. From
// counters() only the status of the count is taken.
const std::pair<const char*, Operation> kOperations[] = {
    {"counters", [](DeviceService& d) { return d.counters().countStatus; }},
    {"clock", [](DeviceService& d) { return d.clock().status; }},
    {"setClock",
     [](DeviceService& d) {
         return d.setClock({0, 0, 0, 1, 1, 1, 0x25});
     }},
    {"interval", [](DeviceService& d) { return d.interval().status; }},
    {"setInterval", [](DeviceService& d) { return d.setInterval(0, 60); }},
    {"live", [](DeviceService& d) { return d.live(3, 0, 2).status; }},
    {"clearCount", [](DeviceService& d) { return d.clearCount(); }},
    {"clearPointer", [](DeviceService& d) { return d.clearPointer(); }},
    {"storeNow", [](DeviceService& d) { return d.storeNow(); }},
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, GiveEveryOperationsStatus) {
    for (const auto& [name, operation] : kOperations) {
        // A new rig for each operation, so no fault, command scope or changed counter carries over
        // to the next one.
        LineRig rig(Line::Virtual);
        ASSERT_TRUE(rig.openLine({"--records", "3"})) << rig.why.toStdString();
        ASSERT_TRUE(rig.sim.command(QString::fromLatin1(GetParam().fault)));
        const auto scope = rig.link.beginCommand(QStringLiteral("test"));
        DeviceService device(rig.link, kStation);
        const DeviceStatus status = operation(device);
        // The outcome is Replied even for a silent recorder: it says that the exchange was carried
        // out, while status.reply says what came back. complete() is false for all of these
        // faults.
        EXPECT_EQ(status.outcome, Outcome::Replied) << name;
        EXPECT_EQ(status.reply, GetParam().status) << name;
        EXPECT_FALSE(status.complete()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, Faults,
                         ::testing::Values(FaultCase{"silent", "fault silent", ReplyStatus::Missing},
                                           FaultCase{"short", "fault short 3", ReplyStatus::Short},
                                           FaultCase{"badCrc", "fault badcrc", ReplyStatus::BadCrc},
                                           FaultCase{"exception", "fault exception 2",
                                                     ReplyStatus::Exception}),
                         [](const auto& info) { return std::string(info.param.name); });

// The command line's reads end with the reply: at 115200 bit/s the counters and the interval take the line's
// few milliseconds instead of the 200 + 400 + 200 ms of fixed waits, and a silent recorder still gets the
// whole fixed wait as its time-out.
TEST(ReadsThatEndWhenWhole, TakeTheLinesTimeAndKeepTheFixedWaitsAsTimeOuts) {
    LineRig rig(Line::Virtual);
    ASSERT_TRUE(rig.openLine({"--records", "20", "--baud", "115200"})) << rig.why.toStdString();
    ASSERT_TRUE(rig.sim.command(QStringLiteral("reg 45 60")));
    const auto scope = rig.link.beginCommand(QStringLiteral("test"));
    // Measures on the rig's own clock rather than the machine's, which is what makes exact
    // comparisons such as 800 and 200 possible.
    const auto elapsed = [&](const std::function<void()>& reads) {
        const std::int64_t start = rig.clock.nowMs();
        reads();
        return rig.clock.nowMs() - start;
    };

    // Without a third argument the service keeps the fixed waits, however soon the reply is
    // complete.
    DeviceService fixed(rig.link, kStation);
    EXPECT_EQ(elapsed([&] {
                  EXPECT_TRUE(fixed.counters().complete());
                  EXPECT_EQ(fixed.interval().seconds, 60);
              }),
              800);

    // Three requests of 8 bytes and replies of 7, 9 and 7 bytes make 47 bytes, about 4 ms at ten
    // bits each; the bound of 50 leaves room for pauses between frames.
    DeviceService quick(rig.link, kStation, DeviceService::Reads::EndWhenWhole);
    EXPECT_LT(elapsed([&] {
                  const RecordCounters c = quick.counters();
                  EXPECT_TRUE(c.complete());
                  EXPECT_EQ(c.records, 20);
                  EXPECT_EQ(c.pointer, 240);
                  EXPECT_EQ(quick.interval().seconds, 60);
              }),
              50);

    // Once the line has been silent long enough, the whole fixed wait and nothing else.
    ASSERT_TRUE(rig.sim.command(QStringLiteral("fault silent")));
    // Without this step, silence still owed to the line after the previous reply could add to the
    // 200 ms measured.
    rig.clock.advance(10);
    EXPECT_EQ(elapsed([&] { EXPECT_EQ(quick.interval().status.reply, ReplyStatus::Missing); }), 200);
}

// Two recorders on two lines in one process: each service talks to its own link only.
TEST(TwoRecorders, AreServedOneAfterTheOtherWithoutTouchingEachOther) {
    LineRig first(Line::Pty);
    LineRig second(Line::Pty);
    ASSERT_TRUE(first.openLine({"--records", "5"})) << first.why.toStdString();
    ASSERT_TRUE(second.openLine({"--records", "7", "--station", "9"})) << second.why.toStdString();
    ASSERT_TRUE(first.sim.command(QStringLiteral("reg 45 60")));
    ASSERT_TRUE(second.sim.command(QStringLiteral("reg 45 600")));
    // Each round stores one record on the first recorder only: it reads 5, then 6, and ends with
    // 7. The second starts with 7 and must still have 7. Both scopes end with the round, which
    // frees the links for the next.
    for (int round = 0; round < 2; ++round) {
        const auto firstScope = first.link.beginCommand(QStringLiteral("test"));
        DeviceService one(first.link, Station::of(2));
        EXPECT_EQ(one.counters().records, 5 + round);
        EXPECT_EQ(one.interval().seconds, 60);
        EXPECT_TRUE(one.storeNow().complete());
        // The other link is free while a command holds the first one: the guard belongs to its link.
        const auto secondScope = second.link.beginCommand(QStringLiteral("test"));
        ASSERT_TRUE(secondScope);
        DeviceService other(second.link, Station::of(9));
        EXPECT_EQ(other.counters().records, 7);
        EXPECT_EQ(other.interval().seconds, 600);
    }
    EXPECT_EQ(first.sim.dump().size(), 7);
    EXPECT_EQ(second.sim.dump().size(), 7);
    // A frame meant for the first recorder would begin with 02.
    for (const QString& frame : second.sim.receivedFrames())
        EXPECT_TRUE(frame.startsWith(QStringLiteral("09 "))) << frame.toStdString();
}

// The same statuses through the simulator process, for one read and one write.
TEST(FaultsOnAPty, GiveTheStatusOfAReadAndOfAWrite) {
    for (const FaultCase& c : {FaultCase{"silent", "fault silent", ReplyStatus::Missing},
                               FaultCase{"short", "fault short 3", ReplyStatus::Short},
                               FaultCase{"badCrc", "fault badcrc", ReplyStatus::BadCrc},
                               FaultCase{"exception", "fault exception 2", ReplyStatus::Exception}}) {
        // A new simulator process for each fault, so the faults cannot mix.
        LineRig rig(Line::Pty);
        ASSERT_TRUE(rig.openLine()) << rig.why.toStdString();
        ASSERT_TRUE(rig.sim.command(QString::fromLatin1(c.fault)));
        const auto scope = rig.link.beginCommand(QStringLiteral("test"));
        DeviceService device(rig.link, kStation);
        EXPECT_EQ(device.interval().status.reply, c.status) << c.name;
        // The fault is set once and still applies here, so the write after the read must end with
        // the same status.
        EXPECT_EQ(device.setInterval(0, 60).reply, c.status) << c.name;
    }
}
} // namespace
