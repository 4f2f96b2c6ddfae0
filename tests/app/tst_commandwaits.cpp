// The fixed waits of every device command, with the port open and closed, in virtual time on the
// simulator's logic; and the exchange's options to end the wait once the reply is whole and to report how
// the reply came back.
#include "link/registermap.h"
#include "tests/support/programrig.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace kt;

using Waits = QList<std::int32_t>;
using Setup = std::function<void(MainModel&)>;
Q_DECLARE_METATYPE(Setup)

namespace {
Waits repeated(const Waits& waits, int times) {
    Waits all;
    for (int i = 0; i < times; ++i)
        all += waits;
    return all;
}

void nothing(MainModel&) {}

void recordFields(MainModel& model) {
    model.setText("txtRecord", "20");
    model.setText("txtRecCount", "1");
    model.setText("txtRecPages", "3");
}
} // namespace

class TestCommandWaits : public QObject {
    Q_OBJECT

    // The program on the virtual line with 20 records, the item timer off and no waits recorded yet.
    static bool startRig(ProgramRig& rig) {
        if (!rig.start({"--records", "20"}))
            return false;
        rig.model.timer3().stop();
        rig.clock.clearWaits();
        return true;
    }

private slots:
    void waitsOfEachCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<Waits>("open");
        QTest::addColumn<Waits>("closed");
        const Setup clockFields = [](MainModel& model) { model.trigger("cmdCurrent"); };
        const Setup interval = [](MainModel& model) { model.setText("txtRecInt", "60"); };
        QTest::newRow("liveReading") << "comDoOnce" << Setup(nothing) << Waits{100, 100} << Waits{};
        QTest::newRow("clockRead") << "cmdTimeRead" << Setup(nothing) << Waits{200} << Waits{};
        QTest::newRow("intervalRead") << "cmdReadInterv" << Setup(nothing) << Waits{200} << Waits{};
        QTest::newRow("recordInformation") << "cmdPoint" << Setup(nothing) << Waits{200, 400} << Waits{};
        // Each register write waits 500 ms for its reply, then 500 ms more; the coil write 300 ms; then the
        // clock is read back (200 ms). With the port closed only the pauses between the writes remain.
        QTest::newRow("clockWrite") << "cmdTimeWrite" << clockFields
                                    << (repeated({500, 500}, 4) << 300 << 200) << repeated({500}, 4);
        QTest::newRow("intervalWrite") << "cmdSetRecInt" << interval << Waits{500} << Waits{};
        // Before a clear: the counters (200, 400), the first and the last record (300 each), the question
        // (answered Yes here), then the writes.
        const Setup confirm = [](MainModel& model) {
            model.setAnswerer([](const Question&) { return Answer::Yes; });
        };
        QTest::newRow("clearRecordCount")
            << "cmdClearRecCount" << confirm << Waits{200, 400, 300, 300, 200, 300} << Waits{};
        QTest::newRow("clearRecordPointer")
            << "cmdWriteREC" << confirm << Waits{200, 400, 300, 300, 200} << Waits{};
        QTest::newRow("manualRecord") << "Command1" << Setup(nothing) << Waits{300} << Waits{};
        QTest::newRow("singlePage") << "Command2" << Setup(recordFields) << Waits{300} << Waits{};
        QTest::newRow("singleRecord") << "cmdReadOneRec" << Setup(recordFields) << Waits{300} << Waits{};
        // 500 ms for each block's reply and 600 ms after it; with the port closed the pauses remain.
        QTest::newRow("allPages") << "CmdReadByPage" << Setup(recordFields) << repeated({500, 600}, 3)
                                  << repeated({600}, 3);
    }

    void waitsOfEachCommand() {
        QFETCH(QString, command);
        QFETCH(Setup, setup);
        QFETCH(Waits, open);
        QFETCH(Waits, closed);
        for (const bool portOpen : {true, false}) {
            ProgramRig rig(Line::Virtual);
            QVERIFY2(startRig(rig), qPrintable(rig.why));
            setup(rig.model);
            if (!portOpen)
                rig.port.close();
            rig.clock.clearWaits();
            rig.notes.clear();
            rig.model.trigger(command);
            QCOMPARE(rig.clock.waits(), portOpen ? open : closed);
            QVERIFY(!rig.link.busy());
            // With the port closed the command says so, once; the waits it keeps do not repeat the note.
            const QStringList closedNotes = rig.notes.filter(QStringLiteral("串口未打开"));
            QCOMPARE(closedNotes.size(), portOpen ? 0 : 1);
            if (!portOpen)
                QVERIFY2(closedNotes.front().endsWith(QStringLiteral("未发送请求")),
                         qPrintable(closedNotes.front()));
        }
    }

    // The commands that start a download or a cycle with the port closed name the port too, each with its
    // own name.
    void closedPortIsNamedByTheCommandsThatRunOn_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("note");
        QTest::newRow("clockSync") << "cmdTimeSync"
                                   << "串口未打开，“同步时钟”未发送请求";
        QTest::newRow("allRecords") << "cmdRedall"
                                    << "串口未打开，“按条读取所有记录”未发送请求";
        QTest::newRow("fastDownload") << "cmdFastRead"
                                      << "串口未打开，“快速读取全部记录”未执行";
        QTest::newRow("cyclicLive") << "cmdOneM"
                                    << "串口未打开，“循环”在串口打开后才开始读取";
    }

    void closedPortIsNamedByTheCommandsThatRunOn() {
        QFETCH(QString, command);
        QFETCH(QString, note);
        ProgramRig rig(Line::Virtual);
        QVERIFY2(startRig(rig), qPrintable(rig.why));
        recordFields(rig.model);
        rig.port.close();
        rig.notes.clear();
        rig.model.trigger(command);
        QCOMPARE(rig.notes, QStringList{note});
        rig.model.timer2().stop();
        rig.model.timer3().stop();
    }

    // A command starts with an empty status line: a note of an earlier command does not stand for its
    // result.
    void aCommandClearsTheNotesBeforeIt() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(startRig(rig), qPrintable(rig.why));
        QVERIFY(rig.sim.command(QStringLiteral("fault silent")));
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.model.lastNote(), QStringLiteral("无应答：站号 2，功能 03"));
        QVERIFY(rig.sim.command(QStringLiteral("fault none")));
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.model.lastNote(), QString());
    }

    // The all-records read: one record read of 300 ms per tick of the item timer, every 500 ms.
    void itemDownloadTicksEvery500msAndWaits300msEach() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(startRig(rig), qPrintable(rig.why));
        rig.model.setText("txtRecord", "3");
        rig.model.setText("txtRecCount", "1");
        rig.model.trigger("cmdRedall");
        QCOMPARE(rig.model.timer3().interval(), 500);
        QVERIFY(rig.runTimer(rig.model.timer3()));
        QCOMPARE(rig.clock.waits(), repeated({300}, 3));
        QCOMPARE(rig.model.text("txtRecCount"), QString("4"));
    }

    // Ended as soon as the whole reply is in: 7 bytes at 9600 bit/s are in after about 8 ms, a 5-byte
    // exception reply after about 6; without a whole reply the wait is the fixed time.
    void anExchangeMayEndOnceTheReplyIsWhole_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<ReplyStatus>("status");
        QTest::addColumn<int>("shortestMs");
        QTest::addColumn<int>("longestMs");
        QTest::newRow("wholeReply") << "fault none" << ReplyStatus::Complete << 7 << 20;
        QTest::newRow("noReply") << "fault silent" << ReplyStatus::Missing << 200 << 200;
        QTest::newRow("shortReply") << "fault short 4" << ReplyStatus::Short << 200 << 200;
        QTest::newRow("badCrc") << "fault badcrc" << ReplyStatus::BadCrc << 200 << 200;
        QTest::newRow("exception") << "fault exception 2" << ReplyStatus::Exception << 5 << 20;
    }

    void anExchangeMayEndOnceTheReplyIsWhole() {
        QFETCH(QString, fault);
        QFETCH(ReplyStatus, status);
        QFETCH(int, shortestMs);
        QFETCH(int, longestMs);
        ProgramRig rig(Line::Virtual);
        QVERIFY2(startRig(rig), qPrintable(rig.why));
        QVERIFY2(rig.sim.command(fault), qPrintable(rig.sim.lastAnswer()));
        QSignalSpy replied(&rig.link, &Link::replied);
        Link::Exchange exchange{Request::read(function::ReadHoldingRegisters, reg::Interval, 1), 200, true};
        exchange.station = Station::of(2);
        exchange.endsWhenComplete = true;
        const auto scope = rig.link.beginCommand(QStringLiteral("读参数"));
        const std::int64_t start = rig.clock.nowMs();
        const Link::Result result = rig.link.exchange(exchange);
        const std::int64_t took = rig.clock.nowMs() - start;
        QVERIFY(result.sent());
        QCOMPARE(result.status, status);
        QVERIFY2(took >= shortestMs && took <= longestMs, qPrintable(QString::number(took)));
        QCOMPARE(replied.size(), 1);
        QCOMPARE(replied.at(0).at(0).value<std::uint8_t>(), std::uint8_t(2));
        QCOMPARE(replied.at(0).at(1).value<std::uint8_t>(), function::ReadHoldingRegisters);
        QCOMPARE(replied.at(0).at(2).value<ReplyStatus>(), status);
    }
};

QTEST_GUILESS_MAIN(TestCommandWaits)
#include "tst_commandwaits.moc"
