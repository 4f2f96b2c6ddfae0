/*
 * Runs the program's commands against a simulated recorder and compares the status notes and the
 * staleness marks they leave behind. Most tests start their own rig, provoke a failure through a
 * wrong station number, a simulator fault or a closed port, and then trigger commands by name. The
 * staleness tests also move the rig's clock between readings, because the tooltips quote the times
 * of the last good and the latest attempted reading. Tests with a _data partner run once for each
 * row it adds. The last test calls the text function directly and needs no simulator.
 */
#include "app/replynotes.h"
#include "tests/support/programrig.h"

#include <QTest>

using namespace kt;

// A recorder that does not answer, or answers badly, is named in a status note for every command, and the
// live values that the latest reading did not bring are marked stale. Against the simulator (station 2).
class TestReplyNotes : public QObject {
    Q_OBJECT

    // The program with a PC clock the test sets.
    struct Rig : ProgramRig {
        // The clock function captures this and reads pcTime on each call, so a test moves time
        // simply by assigning to it. The rig must therefore stay where it was built; a copy would
        // carry a function pointing at the original.
        QDateTime pcTime{QDate(2025, 3, 2), QTime(8, 0, 0)};
        Rig() {
            env.now = [this] { return pcTime; };
        }
    };

private slots:
    void wrongStationIsNamedForEveryCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("notes");
        // Builds the expected notes for station 5, one for each function code in the order the
        // requests are sent. A command that sends two requests needs its code listed twice.
        const auto none = [](std::initializer_list<const char*> functions) {
            QStringList notes;
            for (const char* f : functions)
                notes << QStringLiteral("无应答：站号 5，功能 %1").arg(QString::fromLatin1(f));
            return notes;
        };
        QTest::newRow("单次") << "comDoOnce" << none({"03"});
        QTest::newRow("读时钟") << "cmdTimeRead" << none({"03"});
        QTest::newRow("读参数") << "cmdReadInterv" << none({"03"});
        QTest::newRow("写参数") << "cmdSetRecInt" << none({"06"});
        QTest::newRow("读记录信息") << "cmdPoint" << none({"03", "03"});
        // The clear commands ask the recorder how many records it holds first (the archive's guard), and go
        // on when the operator confirms.
        QTest::newRow("清指针") << "cmdWriteREC" << none({"03", "03", "16"});
        QTest::newRow("清条数") << "cmdClearRecCount" << none({"03", "03", "16", "05"});
        QTest::newRow("手动记录") << "Command1" << none({"05"});
        QTest::newRow("单页") << "Command2" << none({"04"});
        QTest::newRow("单条") << "cmdReadOneRec" << none({"04"});
    }

    void wrongStationIsNamedForEveryCommand() {
        QFETCH(QString, command);
        QFETCH(QStringList, notes);
        Rig rig;
        QVERIFY2(rig.start({"--records", "25"}), qPrintable(rig.why));
        rig.model.setText("txtRecord", "25");
        // The simulator answers as station 2, so nothing replies to 5. Confirming every question
        // lets the clear commands go past their prompt and send the remaining requests too.
        rig.model.setText("txtStationID", "5");
        rig.model.setAnswerer([](const Question&) { return Answer::Yes; });
        rig.notes.clear();
        rig.model.trigger(command);
        // Every request of the command went unanswered, and each one is named.
        QCOMPARE(rig.notes.filter(QStringLiteral("无应答")), notes);
    }

    void completeRepliesAddNoNote() {
        Rig rig;
        QVERIFY2(rig.start({"--records", "25"}), qPrintable(rig.why));
        rig.notes.clear();
        for (const char* command : {"comDoOnce", "cmdTimeRead", "cmdPoint", "Command2"})
            rig.model.trigger(QString::fromLatin1(command));
        // Four commands make five frames, because cmdPoint sends two requests. The count shows
        // that the empty list of notes comes from good replies and not from commands that sent
        // nothing.
        QCOMPARE(rig.sim.receivedFrames().size(), 5);
        QCOMPARE(rig.notes, QStringList());
    }

    void badRepliesAreNamed_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("note");
        QTest::newRow("silent") << "silent"
                                << "无应答：站号 2，功能 03";
        QTest::newRow("short") << "short 6"
                               << "应答不完整：站号 2，功能 03";
        QTest::newRow("badCrc") << "badcrc"
                                << "应答校验错误：站号 2，功能 03";
        QTest::newRow("exception") << "exception 2"
                                   << "仪器返回异常应答：站号 2，功能 03";
        QTest::newRow("otherStation") << "wrongstation"
                                      << "应答与请求不符：站号 2，功能 03";
    }

    void badRepliesAreNamed() {
        QFETCH(QString, fault);
        QFETCH(QString, note);
        Rig rig;
        QVERIFY2(rig.start(), qPrintable(rig.why));
        // The fault has to be set before the command is triggered. The whole list is compared
        // afterwards, so a bad reply must give its own note and no second one.
        QVERIFY(rig.sim.command("fault " + fault));
        rig.notes.clear();
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.notes, QStringList{note});
    }

    void liveValuesFromAnEarlierReadingAreStale() {
        Rig rig;
        QVERIFY2(rig.start(), qPrintable(rig.why));
        QVERIFY(!rig.model.isStale("txtValue1(0)"));
        rig.model.trigger("comDoOnce");
        const QString value0 = rig.model.text("txtValue1(0)");
        const QString value1 = rig.model.text("txtValue1(1)");
        QVERIFY(value0 != u"0");
        for (const FieldName field : std::initializer_list<FieldName>{"txtValue1(0)", "txtValue1(1)"}) {
            QVERIFY(!rig.model.isStale(field));
            QCOMPARE(rig.model.toolTip(field), QStringLiteral("读取于 08:00:00"));
        }

        // 08:00:00 plus 70 seconds is 08:01:10, the time of the failed attempt. The old values
        // stay on screen, and the tooltip names both times so that the operator can tell how old
        // they are.
        rig.pcTime = rig.pcTime.addSecs(70);
        rig.model.setText("txtStationID", "5");
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.model.text("txtValue1(0)"), value0);
        QCOMPARE(rig.model.text("txtValue1(1)"), value1);
        for (const FieldName field : std::initializer_list<FieldName>{"txtValue1(0)", "txtValue1(1)"}) {
            QVERIFY(rig.model.isStale(field));
            QCOMPARE(rig.model.toolTip(field),
                     QStringLiteral("此值读取于 08:00:00，最近一次读取（08:01:10）未得到新值"));
        }
        QCOMPARE(rig.notes.last(), QStringLiteral("无应答：站号 5，功能 03"));

        // Five seconds more gives 08:01:15. One good reading clears the mark and replaces the
        // tooltip.
        rig.pcTime = rig.pcTime.addSecs(5);
        rig.model.setText("txtStationID", "2");
        rig.model.trigger("comDoOnce");
        QVERIFY(!rig.model.isStale("txtValue1(0)"));
        QCOMPARE(rig.model.toolTip("txtValue1(0)"), QStringLiteral("读取于 08:01:15"));
    }

    void aValueTheReplyLacksIsStale() {
        Rig rig;
        QVERIFY2(rig.start(), qPrintable(rig.why));
        rig.model.trigger("comDoOnce");
        // One register: channel 2's value is not read.
        rig.model.setText("txtDataLength", "1");
        // The reading itself succeeds, so staleness has to be decided for each value: the first
        // channel is refreshed while the second keeps its time of 08:00:00.
        rig.pcTime = rig.pcTime.addSecs(1);
        rig.model.trigger("comDoOnce");
        QVERIFY(!rig.model.isStale("txtValue1(0)"));
        QVERIFY(rig.model.isStale("txtValue1(1)"));
        QCOMPARE(rig.model.toolTip("txtValue1(1)"),
                 QStringLiteral("此值读取于 08:00:00，最近一次读取（08:00:01）未得到新值"));
    }

    void valuesNeverReadAreStaleAfterAFailedReading() {
        Rig rig;
        QVERIFY2(rig.start(), qPrintable(rig.why));
        // No reading has succeeded in this rig, so there is no earlier time to quote and the
        // tooltip uses its other wording.
        rig.port.close();
        rig.model.trigger("comDoOnce");
        QVERIFY(rig.model.isStale("txtValue1(0)"));
        QCOMPARE(rig.model.toolTip("txtValue1(0)"),
                 QStringLiteral("尚未读到此值，最近一次读取（08:00:00）未得到新值"));
    }

    void noteTexts_data() {
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // A complete reply maps to an empty text, meaning there is nothing to report.
        QTest::newRow("complete") << 3 << int(ReplyStatus::Complete) << QString();
        QTest::newRow("missingWrite16") << 16 << int(ReplyStatus::Missing) << "无应答：站号 7，功能 16";
        QTest::newRow("shortRead04") << 4 << int(ReplyStatus::Short) << "应答不完整：站号 7，功能 04";
    }

    void noteTexts() {
        QFETCH(int, function);
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(replyNoteText(7, std::uint8_t(function), ReplyStatus(status)), text);
    }
};

QTEST_GUILESS_MAIN(TestReplyNotes)
#include "tst_replynotes.moc"
