/*
 * Feeds raw hex text to the decoding commands through the window model's fields and checks the
 * text, labels, messages and result tables that come out. A test fills txtReceive and txtRecord,
 * triggers a command by name and reads the fields afterwards, because a pass runs to its end
 * inside trigger(). What happens during a pass is observed or disturbed from slots on the model's
 * textAppended signal, which fires while the pass is still on the stack. The result tables arrive
 * separately, through the callback that the rig installs.
 */
#include "app/decodingcommands.h"
#include "app/mainmodel.h"
#include "app/recorderfields.h"
#include "link/link.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"
#include "session/recorderstate.h"
#include "tests/support/programrig.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kt;

// "处理数据" and "清空数据" on the window model: the processed text, the progress strip, the decoded tables
// and what the operator may do while a pass runs.
class TestDecodingCommands : public QObject {
    Q_OBJECT

    // The decoding commands alone, without a recorder; `pass` is what the last pass handed on.
    struct Rig : ProgramRig {
        // wire() has to come before the first trigger. The callback captures this and keeps a
        // copy, so a later pass overwrites the result of the one before.
        Rig()
            : ProgramRig(Line::Virtual) {
            commands.wire();
            commands.setPassFinished([this](const DecodingResult& result) { pass = result; });
        }
        ChannelSetup channels;
        RecorderState recorder;
        RecorderFields recorderFields{model, recorder};
        // Built from channels and recorder, which therefore stand above it: members are
        // constructed in declaration order and destroyed in reverse.
        DecodingCommands commands{model, link, env, channels, recorder};
        DecodingResult pass;

        // Runs once, at the first line appended to the processed data area.
        void atFirstLine(std::function<void()> action) {
            // The slot empties the shared function before calling it, so an action that itself
            // causes another append, such as a nested Command3, cannot run a second time.
            auto once = std::make_shared<std::function<void()>>(std::move(action));
            QObject::connect(&model, &MainModel::textAppended, [once](const QString& name, const QString&) {
                if (name == QLatin1String("txtHaveDone") && *once)
                    std::exchange(*once, nullptr)();
            });
        }
    };

    // Puts one space before each byte, the first included, so results can be joined with + and
    // keep the same form; the 24 bytes of twoRecords() become 72 characters.
    static QString raw(const char* bytes) {
        QString out;
        for (const QString& b : QString::fromLatin1(bytes).split(u' ', Qt::SkipEmptyParts))
            out += u' ' + b;
        return out;
    }
    // Each record is the marker 5B 5D, six bytes whose hex digits are read as the date and time,
    // and two big-endian words in hundredths. 0A 1E is 2590, shown as 25.90, and 17 70 is 6000,
    // shown as 60.00; the second record gives 2600 and 5980.
    static QString twoRecords() {
        return raw("5B 5D 24 05 17 08 30 00 0A 1E 17 70 5B 5D 24 05 17 08 31 00 0A 28 17 5C");
    }
    static QString line1() { return QStringLiteral("2024年05月17日08时30分00秒 25.90 60.00 @1\r\n"); }
    static QString line2() { return QStringLiteral("2024年05月17日08时31分00秒 26.00 59.80 @2\r\n"); }

private slots:
    void command3_data() {
        QTest::addColumn<QString>("rawText");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("haveDone");
        QTest::addColumn<QString>("countLabel");
        QTest::addColumn<QString>("message");
        QTest::newRow("limitTwo") << twoRecords() << "2" << line1() + line2() << "共2条"
                                  << "";
        // The limit cuts the lines but not the label, which counts the records found in the
        // source.
        QTest::newRow("limitOne") << twoRecords() << "1" << line1() << "共2条"
                                  << "";
        QTest::newRow("limitZeroSetsNoLimit") << twoRecords() << "0" << line1() + line2() << "共2条"
                                              << "";
        // An empty field is not the same as "0": no line is written, yet the count is still shown.
        QTest::newRow("recordFieldEmpty") << twoRecords() << ""
                                          << ""
                                          << "共2条"
                                          << "";
        // The first record without its 5B 5D. The source is not empty, so the count is 0 and no
        // message appears.
        QTest::newRow("noMarker") << raw("24 05 17 08 30 00 0A 1E 17 70") << "0"
                                  << ""
                                  << "共0条"
                                  << "";
        // An empty source is told apart from one without records by the count -1 and by the
        // message.
        QTest::newRow("emptySource") << ""
                                     << "0"
                                     << ""
                                     << "共-1条"
                                     << "数据源为空，请先读取记录仪数据!";
    }
    void command3() {
        QFETCH(QString, rawText);
        QFETCH(QString, record);
        QFETCH(QString, haveDone);
        QFETCH(QString, countLabel);
        QFETCH(QString, message);
        Rig rig;
        rig.model.setText("txtReceive", rawText);
        rig.model.setText("txtRecord", record);
        // Old text is put in so that the cases expecting an empty result prove that the pass
        // cleared the area, even with an empty source.
        rig.model.setText("txtHaveDone", QStringLiteral("lines of an earlier pass\r\n"));
        rig.model.trigger("Command3");
        QCOMPARE(rig.model.text("txtHaveDone"), haveDone);
        QCOMPARE(rig.model.text("Label4(3)"), countLabel);
        // This label keeps its text after the pass; only the strip is hidden again.
        QCOMPARE(rig.model.text("Label5(0)"), QStringLiteral("正在处理"));
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QCOMPARE(rig.model.text("txtReceive"), rawText);
        if (message.isEmpty()) {
            QVERIFY(rig.messages.isEmpty());
        } else {
            QCOMPARE(rig.messages.size(), 1);
            QCOMPARE(rig.messages.at(0).caption, QStringLiteral("系统提示"));
            QCOMPARE(rig.messages.at(0).text, message);
        }
    }

    void command3ShowsTheStripAndCounterWhileDecoding() {
        Rig rig;
        // txtRecord is left alone here and in several tests below, which rely on its initial value
        // letting both records through.
        rig.model.setText("txtReceive", twoRecords());
        QStringList seen;
        // Sampled inside the append, so the counter must be advanced before its line is added and
        // the total must be known before the first line. "1 2 共2条" reads as strip visible, record
        // 2, two in total.
        QObject::connect(&rig.model, &MainModel::textAppended, [&](const QString& name, const QString&) {
            if (name == QLatin1String("txtHaveDone"))
                seen << QStringLiteral("%1 %2 %3")
                            .arg(rig.model.isVisible("PicCounter"))
                            .arg(rig.model.text("lblCountIC"), rig.model.text("Label4(3)"));
        });
        rig.model.trigger("Command3");
        QCOMPARE(seen, QStringList({"1 1 共2条", "1 2 共2条"}));
    }

    void command3AppendsOneLinePerRecord() {
        Rig rig;
        rig.model.setText("txtReceive", twoRecords());
        rig.model.setText("txtHaveDone", QStringLiteral("old"));
        QStringList appended;
        int replaced = 0;
        // Appending raises textAppended and replacing raises textChanged. Both are connected after
        // the old text is set, so that setting is not counted.
        QObject::connect(&rig.model, &MainModel::textAppended,
                         [&](const QString& name, const QString& chunk) {
                             if (name == QLatin1String("txtHaveDone"))
                                 appended << chunk;
                         });
        QObject::connect(&rig.model, &MainModel::textChanged, [&](const QString& name, const QString&) {
            replaced += name == QLatin1String("txtHaveDone");
        });
        rig.model.trigger("Command3");
        QCOMPARE(appended, QStringList({line1(), line2()}));
        QCOMPARE(replaced, 1); // emptied once at the start, never rebuilt
    }

    void command3ProcessesEventsAfterEachRecord() {
        Rig rig;
        rig.model.setText("txtReceive", twoRecords());
        int linesWhenEventsRan = -1;
        // A zero timer fires only when events are processed, and trigger() does not return before
        // the pass ends. One "@" means it ran between the first and the second line; -1 would mean
        // it never ran during the pass.
        QTimer::singleShot(0, [&] { linesWhenEventsRan = rig.model.text("txtHaveDone").count(u'@'); });
        rig.model.trigger("Command3");
        QCOMPARE(linesWhenEventsRan, 1);
    }

    void command3FillsTheDecodedTables() {
        Rig rig;
        // The extra bytes give the second record a third value: FF FF as a signed word is -1,
        // hence -0.01. The first record has none and gets 0 in that row.
        rig.model.setText("txtReceive", twoRecords() + raw("FF FF FF FF"));
        rig.model.trigger("Command3");
        QCOMPARE(rig.pass.rawRecordCount, 2);
        QCOMPARE(rig.pass.recordTimes,
                 QStringList({"", "2024年05月17日08时30分00秒", "2024年05月17日08时31分00秒"}));
        QCOMPARE(rig.pass.recordValues.size(), 3);
        // Rows are values and columns are records counted from 1, so column 0 is a filler. The
        // vectors are compared exactly, which is why the expected numbers are rounded to float as
        // well.
        QCOMPARE(rig.pass.recordValues[0], QVector<float>({0, float(25.9), float(26.0)}));
        QCOMPARE(rig.pass.recordValues[1], QVector<float>({0, float(60.0), float(59.8)}));
        QCOMPARE(rig.pass.recordValues[2], QVector<float>({0, 0, float(-0.01)}));
    }

    // The first pass fills the tables, so finding them empty shows that a pass without a source
    // also hands on a result.
    void command3EmptySourceClearsTheTables() {
        Rig rig;
        rig.model.setText("txtReceive", twoRecords());
        rig.model.trigger("Command3");
        rig.model.setText("txtReceive", {});
        rig.model.trigger("Command3");
        QCOMPARE(rig.pass.rawRecordCount, -1);
        QVERIFY(rig.pass.recordTimes.isEmpty());
        QVERIFY(rig.pass.recordValues.isEmpty());
    }

    void command3RecordFieldTurnsToTextMidPass() {
        Rig rig;
        rig.model.setText("txtReceive", twoRecords());
        rig.model.setText("txtRecord", QStringLiteral("2"));
        // The limit is read again while the pass runs. Text that is no number ends the pass
        // quietly: the line already written stays and the strip is hidden.
        rig.atFirstLine([&] { rig.model.setText("txtRecord", QStringLiteral("条数?")); });
        rig.model.trigger("Command3");
        QCOMPARE(rig.model.text("txtHaveDone"), line1());
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QVERIFY(rig.messages.isEmpty());
    }

    // Lowered to 1 once one line is out, the limit is already reached, so the second record is not
    // written.
    void command3RecordFieldLoweredMidPass() {
        Rig rig;
        rig.model.setText("txtReceive", twoRecords());
        rig.atFirstLine([&] { rig.model.setText("txtRecord", QStringLiteral("1")); });
        rig.model.trigger("Command3");
        QCOMPARE(rig.model.text("txtHaveDone"), line1());
    }

    void command4EmptiesTheRawAreaOnly() {
        Rig rig;
        rig.model.setText("txtReceive", twoRecords());
        rig.model.trigger("Command3");
        rig.model.trigger("Command4");
        QCOMPARE(rig.model.text("txtReceive"), QString());
        QCOMPARE(rig.model.text("txtHaveDone"), line1() + line2());
        QCOMPARE(rig.pass.rawRecordCount, 2);
    }

    // The pass works on the text it took at its start, so emptying txtReceive after the first line
    // does not lose the second record.
    void command4DuringAPassLeavesThePassAlone() {
        Rig rig;
        rig.model.setText("txtReceive", twoRecords());
        rig.atFirstLine([&] { rig.model.trigger("Command4"); });
        rig.model.trigger("Command3");
        QCOMPARE(rig.model.text("txtReceive"), QString());
        QCOMPARE(rig.model.text("txtHaveDone"), line1() + line2());
    }

    void secondPassRefusedWhileOneRuns_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("caption");
        QTest::newRow("decoding") << "Command3"
                                  << "处理数据";
        QTest::newRow("export") << "cmdDoWithData"
                                << "处理并导出EXCEL";
    }
    void secondPassRefusedWhileOneRuns() {
        QFETCH(QString, second);
        QFETCH(QString, caption);
        Rig rig;
        rig.model.setText("txtReceive", twoRecords());
        // The second command is triggered from within the first pass's append. Had it started, it
        // would have cleared or repeated lines, or the export would have left something under
        // "data".
        rig.atFirstLine([&] { rig.model.trigger(second); });
        rig.model.trigger("Command3");
        QCOMPARE(rig.model.text("txtHaveDone"), line1() + line2());
        QVERIFY(rig.model.lastNote().contains(caption));
        QVERIFY(!QFileInfo::exists(rig.env.filePath("data")));
        rig.model.trigger("Command3"); // the refusal does not outlive the pass
        QCOMPARE(rig.model.text("txtHaveDone"), line1() + line2());
        QVERIFY(rig.messages.isEmpty());
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestDecodingCommands)
#include "tst_decodingcommands.moc"
